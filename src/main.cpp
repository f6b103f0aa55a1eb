/*
 * Opens a 1280 by 720 window and runs the sandbox in it.
 */
#include "ofAppRunner.h"
#include "testApp.h"

int main() {
    ofSetupOpenGL(1280, 720, OF_WINDOW);
    ofRunApp(new testApp());
    return 0;
}
