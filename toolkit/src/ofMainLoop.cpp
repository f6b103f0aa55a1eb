#include "ofMainLoop.h"

#include <chrono>

#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGLRenderer.h"

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

ofMainLoop::ofMainLoop(ofAppGLFWWindow& w, std::shared_ptr<ofBaseApp> a) : window(w), app(std::move(a)) {
    ofClearExitRequest();
    ofSetMainLoop(this);
    ofAddAppListeners(*app);
}

ofMainLoop::~ofMainLoop() {
    ofRemoveAppListeners(*app);
    ofSetMainLoop(nullptr);
    app->exit();
    app.reset(); // the app, and whatever it drew with, goes while the context still exists
}

void ofMainLoop::beginFrame() {
    ofGetCurrentRenderer()->beginFrame(window.getWidth(), window.getHeight(), window.getFramebufferWidth(),
                                       window.getFramebufferHeight());
}

void ofMainLoop::setup() {
    beginFrame(); // what setup draws lands on a set-up, cleared screen, as in any frame
    app->setup();
}

void ofMainLoop::updateAndDraw() {
    app->update();
    beginFrame();
    app->draw();
    ofGetCurrentRenderer()->flush();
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
