/*
 * Opens a window and runs repulsionApp in it, or returns 1 without one.
 */
#include "ofMain.h"
#include "repulsionApp.h"

int main() {
    ofWindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.title = "repulsion";
    if (!ofCreateWindow(settings)) return 1; // the reason is logged
    return ofRunApp(new repulsionApp());
}
