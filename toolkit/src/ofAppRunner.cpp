#include "ofAppRunner.h"

#include "ofBaseApp.h"
#include "ofGLRenderer.h"
#include "ofLog.h"
#include "ofMainLoop.h"

namespace {
// The program's window, with the renderer attached to its context while it is open.
class WindowSlot {
  public:
    ~WindowSlot() { reset(); }
    ofAppBaseWindow* get() const { return window.get(); }
    // False, the window closed again, when the renderer cannot draw in its context (it has said why).
    bool open(std::unique_ptr<ofAppBaseWindow> opened, std::unique_ptr<ofRenderBackend> backend) {
        if (backend && !ofGetCurrentRenderer()->attachContext(std::move(backend))) return false;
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

bool ofCreateWindow(const ofWindowSettings& settings, const ofPlatform& platform) {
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
    std::unique_ptr<ofAppBaseWindow> window = platform.createWindow();
    if (!window->setup(settings)) return false;
    if (!windowSlot().open(std::move(window), platform.createBackend ? platform.createBackend() : nullptr))
        return false;
    if (platform.tessellator) ofSetTessellator(platform.tessellator);
    return true;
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
