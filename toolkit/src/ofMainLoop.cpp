#include "ofMainLoop.h"

#include <chrono>

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The app's entry points and the events they listen to, registered and removed as one list.
template <typename F>
void forEachHandler(F&& f) {
    ofCoreEvents& e = ofEvents();
    f(e.keyPressed, &ofBaseApp::onKeyPressed);
    f(e.keyReleased, &ofBaseApp::onKeyReleased);
    f(e.mouseMoved, &ofBaseApp::onMouseMoved);
    f(e.mouseDragged, &ofBaseApp::onMouseDragged);
    f(e.mousePressed, &ofBaseApp::onMousePressed);
    f(e.mouseReleased, &ofBaseApp::onMouseReleased);
    f(e.mouseScrolled, &ofBaseApp::onMouseScrolled);
    f(e.mouseEntered, &ofBaseApp::onMouseEntered);
    f(e.mouseExited, &ofBaseApp::onMouseExited);
    f(e.windowResized, &ofBaseApp::onWindowResized);
}
} // namespace

ofMainLoop::ofMainLoop(ofAppGLFWWindow& w, std::shared_ptr<ofBaseApp> a) : window(w), app(std::move(a)) {
    ofClearExitRequest();
    ofSetMainLoop(this);
    forEachHandler([this](auto& event, auto method) { ofAddListener(event, app.get(), method, OF_EVENT_ORDER_APP); });
}

ofMainLoop::~ofMainLoop() {
    forEachHandler([this](auto& event, auto method) { ofRemoveListener(event, app.get(), method); });
    ofSetMainLoop(nullptr);
    app->exit();
    app.reset(); // the app, and whatever it drew with, goes while the context still exists
}

void ofMainLoop::setup() {
    ofGetCurrentRenderer()->setupScreen(window.getWidth(), window.getHeight(), window.getFramebufferWidth(),
                                        window.getFramebufferHeight());
    app->setup();
}

void ofMainLoop::updateAndDraw() {
    app->update();
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    renderer.setupScreen(window.getWidth(), window.getHeight(), window.getFramebufferWidth(),
                         window.getFramebufferHeight());
    renderer.clear();
    app->draw();
    renderer.flush();
}

void ofMainLoop::present() {
    window.swapBuffers();
    fps.tick(nowSeconds());
    window.pollEvents();
}

bool ofMainLoop::shouldClose() const { return ofExitRequested() || window.shouldClose(); }

void ofMainLoop::run() {
    setup();
    while (!shouldClose()) frame();
}
