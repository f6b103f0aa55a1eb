/*
 * Keeps a window's size and state in plain fields and opens nothing on a display.
 */
#include "ofAppNullWindow.h"

#include <algorithm>

#include "ofAppRunner.h"

ofAppNullWindow::ofAppNullWindow(int w, int h) : width(std::max(w, 1)), height(std::max(h, 1)) {}

bool ofAppNullWindow::setup(const ofWindowSettings& settings) {
    setSize(settings.width, settings.height);
    fullscreen = settings.windowMode == OF_FULLSCREEN;
    closed = false;
    return true;
}

void ofAppNullWindow::setSize(int w, int h) {
    // Refused whole: 0x600 leaves both the old width and the old height.
    if (w < 1 || h < 1) return; // a window is at least 1x1, as ofCreateWindow holds it
    width = w;
    height = h;
}

const ofPlatform& ofNullPlatform() {
    // Null backend and tessellator: ofCreateWindow then attaches no context and leaves the
    // tessellator already plugged in alone.
    static const ofPlatform platform{[] { return std::unique_ptr<ofAppBaseWindow>(new ofAppNullWindow()); }, nullptr,
                                     nullptr};
    return platform;
}
