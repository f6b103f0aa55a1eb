#include "ofAppRunner.h"

#include <cstdlib>

#include "ofBaseApp.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "platform/ofPlatform.h"

namespace {
std::unique_ptr<ofAppBaseWindow>& windowSlot() {
    static std::unique_ptr<ofAppBaseWindow> window;
    return window;
}
ofMainLoop* currentLoop = nullptr;
} // namespace

bool ofCreateWindow(const ofWindowSettings& settings) {
    if (ofGetWindow()) {
        ofLog(OF_LOG_WARNING, "ofCreateWindow: the program's window is open already and stays; no %dx%d one is made",
              settings.width, settings.height);
        return true;
    }
    if (settings.width < 1 || settings.height < 1) {
        ofLog(OF_LOG_ERROR, "ofCreateWindow: a %dx%d window refused, a window is at least 1x1", settings.width,
              settings.height);
        return false;
    }
    std::unique_ptr<ofAppBaseWindow> window = ofCreatePlatformWindow();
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

ofAppBaseWindow* ofGetWindow() { return windowSlot().get(); }

int ofRunApp(ofBaseApp* app) { return ofRunApp(std::shared_ptr<ofBaseApp>(app)); }

int ofRunApp(std::shared_ptr<ofBaseApp> app) {
    if (!app) {
        ofLog(OF_LOG_FATAL_ERROR, "ofRunApp: no app to run");
        return 1;
    }
    // One loop a window: a second inside the first would end the window under the first.
    if (currentLoop) {
        ofLog(OF_LOG_ERROR, "ofRunApp: an app is running already; this one is not run and goes now");
        return 1;
    }
    ofAppBaseWindow* window = ofGetWindow();
    if (!window) {
        ofLog(OF_LOG_FATAL_ERROR, "ofRunApp: no window, call ofSetupOpenGL first");
        return 1;
    }
    // Kept by the frame callback, which on the web outlives this call: the loop ends, and the app
    // and then the window go, when the last frame has been drawn.
    auto loop = std::make_shared<ofMainLoop>(*window, std::move(app));
    ofSetMainLoop(loop.get());
    loop->setup();
    window->runFrames([loop] {
        if (!loop->shouldClose()) {
            loop->frame();
            return true;
        }
        ofSetMainLoop(nullptr);
        loop->shutdown();
        windowSlot().reset();
        return false;
    });
    return 0;
}

void ofSetMainLoop(ofMainLoop* loop) { currentLoop = loop; }
ofMainLoop* ofGetMainLoop() { return currentLoop; }

void ofExit() {
    if (currentLoop) currentLoop->requestExit();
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
