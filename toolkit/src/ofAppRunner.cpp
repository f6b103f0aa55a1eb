#include "ofAppRunner.h"

#include <cstdlib>

#include "ofBaseApp.h"
#include "ofLog.h"
#include "ofMainLoop.h"

namespace {
std::unique_ptr<ofAppGLFWWindow>& windowSlot() {
    static std::unique_ptr<ofAppGLFWWindow> window;
    return window;
}
ofMainLoop* currentLoop = nullptr;
} // namespace

bool ofCreateWindow(const ofWindowSettings& settings) {
    auto window = std::make_unique<ofAppGLFWWindow>();
    if (!window->setup(settings)) return false;
    windowSlot() = std::move(window);
    return true;
}

void ofSetupOpenGL(int width, int height, ofWindowMode mode) {
    ofWindowSettings settings;
    settings.width = width;
    settings.height = height;
    settings.windowMode = mode;
    if (!ofCreateWindow(settings)) {
        ofLog(OF_LOG_FATAL_ERROR, "ofSetupOpenGL: could not open a %dx%d window", width, height);
        std::exit(1);
    }
}

ofAppGLFWWindow* ofGetWindow() { return windowSlot().get(); }

int ofRunApp(ofBaseApp* app) { return ofRunApp(std::shared_ptr<ofBaseApp>(app)); }

int ofRunApp(std::shared_ptr<ofBaseApp> app) {
    ofAppGLFWWindow* window = ofGetWindow();
    if (!window) {
        ofLog(OF_LOG_FATAL_ERROR, "ofRunApp: no window, call ofSetupOpenGL first");
        return 1;
    }
    {
        ofMainLoop loop(*window, std::move(app));
        loop.run();
    }
    windowSlot().reset();
    return 0;
}

void ofSetMainLoop(ofMainLoop* loop) { currentLoop = loop; }

void ofExit() {
    if (currentLoop) currentLoop->requestExit();
}
bool ofExitRequested() { return currentLoop && currentLoop->exitRequested(); }
void ofClearExitRequest() {
    if (currentLoop) currentLoop->clearExitRequest();
}

int ofGetWidth() { return ofGetWindow() ? ofGetWindow()->getWidth() : 0; }
int ofGetHeight() { return ofGetWindow() ? ofGetWindow()->getHeight() : 0; }

void ofSetVerticalSync(bool on) {
    if (ofGetWindow()) ofGetWindow()->setVerticalSync(on);
}

void ofToggleFullscreen() {
    if (ofGetWindow()) ofGetWindow()->toggleFullscreen();
}

void ofSetFullscreen(bool on) {
    if (ofGetWindow()) ofGetWindow()->setFullscreen(on);
}

float ofGetFrameRate() { return currentLoop ? currentLoop->getFrameRate() : 0; }
