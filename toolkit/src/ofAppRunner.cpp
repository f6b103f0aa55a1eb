#include "ofAppRunner.h"

#include <cstdlib>

#include "ofBaseApp.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofMainLoop.h"
#include "platform/ofPlatform.h"

namespace {
// The program's window, with the renderer attached to its context while it is open.
class WindowSlot {
  public:
    ~WindowSlot() { reset(); }
    ofAppBaseWindow* get() const { return window.get(); }
    // False, the window closed again, when the renderer cannot draw in its context (it has said why).
    bool open(std::unique_ptr<ofAppBaseWindow> opened) {
        if (!ofGetCurrentRenderer()->attachContext()) return false;
        window = std::move(opened);
        return true;
    }
    void reset() {
        if (!window) return;
        ofGetCurrentRenderer()->detachContext(); // while the context is still current
        window.reset();
    }

  private:
    std::unique_ptr<ofAppBaseWindow> window;
};

WindowSlot& windowSlot() {
    static WindowSlot slot;
    return slot;
}
ofMainLoop* currentLoop = nullptr;
} // namespace

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer() {
    // Never destroyed: windows and meshes that go during the program's exit still reach it.
    static const auto* renderer =
        new std::shared_ptr<ofGLRenderer>(std::make_shared<ofGLRenderer>(ofCreateContextBackend()));
    return *renderer;
}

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
    return window->setup(settings) && windowSlot().open(std::move(window));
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
    // Kept by the frame callback, which on the web outlives this call, until the last frame.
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
