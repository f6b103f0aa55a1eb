/*
 * Gathers the platform's window, backend and tessellator functions into one shared object, the
 * default for opening windows.
 */
#include "ofPlatform.h"

#include <cstdlib>

#include "ofAppRunner.h"
#include "ofLog.h"

const ofPlatform& ofGetPlatform() {
    // Built on the first call; the reference stays valid until static destruction.
    static const ofPlatform platform{ofCreatePlatformWindow, ofCreateContextBackend, ofGLUTessellate};
    return platform;
}

bool ofCreateWindow(const ofWindowSettings& settings) { return ofCreateWindow(settings, ofGetPlatform()); }

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    ofWindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.windowMode = mode;
    // There is no result to check: failure ends the process, so returning means success.
    if (!ofCreateWindow(settings)) {
        ofLog(OF_LOG_FATAL_ERROR, "ofSetupOpenGL: could not open a %dx%d window", width, height);
        std::exit(1);
    }
}
