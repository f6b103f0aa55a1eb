#include "ofMainLoop.h"

#include <chrono>
#include <thread>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofGLRenderer.h"

namespace {
double nowSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

ofMainLoop::ofMainLoop(ofAppBaseWindow& w, std::shared_ptr<ofBaseApp> a)
    : window(w), app(std::move(a)), order(window.pacesFrames() ? ofFrameOrder::sequential : ofFrameOrder::overlapped) {
    ofAddAppListeners(*app);
    ofAddListener(ofEvents().keyPressed, this, &ofMainLoop::onKeyPressed, OF_EVENT_ORDER_LAST);
}

ofMainLoop::~ofMainLoop() { shutdown(); }

void ofMainLoop::shutdown() {
    if (!app) return;
    ofGetCurrentRenderer()->beforeNextDraw(nullptr); // the hook must not outlive the loop
    // The last picture is not shown, but the device may still be making it: the window and its
    // context must not go under it.
    if (swapPending) ofGetCurrentRenderer()->finish();
    swapPending = false;
    ofRemoveListener(ofEvents().keyPressed, this, &ofMainLoop::onKeyPressed);
    ofRemoveAppListeners(*app);
    app->exit();
    app.reset(); // the app, and whatever it drew with, goes while the context still exists
}

void ofMainLoop::beginFrame() {
    const ofWindowSize size = window.beginFrame();
    // The driver makes a drawable of a new size again at the next GL call: not while the device
    // still draws the last picture into it.
    if (size.framebufferWidth != framebufferWidth || size.framebufferHeight != framebufferHeight) swapWaiting();
    framebufferWidth = size.framebufferWidth;
    framebufferHeight = size.framebufferHeight;
    ofGetCurrentRenderer()->beginFrame(size.width, size.height, size.framebufferWidth, size.framebufferHeight);
}

void ofMainLoop::setup() {
    beginFrame(); // what setup draws lands on a set-up, cleared screen, as in any frame
    app->setup();
}

void ofMainLoop::update() { app->update(); }

void ofMainLoop::draw() {
    // A picture still waiting is swapped at the frame's first GL draw (see ofGLRenderer::clear):
    // until then the app's draw only fills the batch, while the device finishes the picture.
    beginFrame();
    if (window.shouldClose()) return; // a window that another client destroyed has nothing left to draw into
    app->draw();
    ofGetCurrentRenderer()->flush();
    swapWaiting(); // a frame that reached no framebuffer at all still ends it
    if (order == ofFrameOrder::overlapped) window.flushDrawing(); // made while the next update runs
}

void ofMainLoop::swapWaiting() {
    if (!swapPending) return;
    swapPending = false;
    ofGetCurrentRenderer()->beforeNextDraw(nullptr);
    window.swapBuffers();
    // The driver reads the drawable's size at the draw that follows: a size another client set
    // while the picture was finishing is taken back first, as at the start of a frame.
    window.beginFrame();
}

void ofMainLoop::setFrameOrder(ofFrameOrder o) {
    swapWaiting();
    order = o;
}

void ofMainLoop::present() {
    if (order == ofFrameOrder::overlapped) {
        // Whatever reaches the framebuffer first, in the next update or draw, swaps it first.
        swapPending = true;
        ofGetCurrentRenderer()->beforeNextDraw([this] { swapWaiting(); });
    } else {
        window.swapBuffers();
    }
    // Vertical sync asked for and a swap that does not wait (a virtual display, a driver that
    // ignores the swap interval) would run the world's fixed steps several times too fast. Where
    // the swap does wait, this wait comes to nothing. Before the input, so that what arrives
    // meanwhile reaches the next frame.
    if (window.isVerticalSync() && !window.pacesFrames()) {
        const double start = pacer.nextStart(nowSeconds(), window.getRefreshRate());
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(start))));
    }
    fps.tick(nowSeconds());
    window.pollEvents();
}

void ofMainLoop::onKeyPressed(ofKeyEventArgs& args) {
    if (args.key == OF_KEY_ESC) requestExit();
}

bool ofMainLoop::shouldClose() const { return exitRequest || window.shouldClose(); }

void ofMainLoop::run() {
    setup();
    while (!shouldClose()) frame();
}
