#include "ofMainLoop.h"

#include <chrono>
#include <limits>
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
    : window(w), app(std::move(a)),
      presenter(window, window.pacesFrames() ? ofFrameOrder::sequential : ofFrameOrder::overlappedWhenLate,
                nowSeconds) {
    ofAddAppListeners(*app);
    ofAddListener(ofEvents().keyPressed, this, &ofMainLoop::onKeyPressed, OF_EVENT_ORDER_LAST);
}

ofMainLoop::~ofMainLoop() { shutdown(); }

void ofMainLoop::shutdown() {
    if (!app) return;
    presenter.end();
    ofRemoveListener(ofEvents().keyPressed, this, &ofMainLoop::onKeyPressed);
    ofRemoveAppListeners(*app);
    app->exit();
    app.reset(); // the app, and whatever it drew with, goes while the context still exists
}

bool ofMainLoop::beginFrame() {
    const ofWindowSize size = window.beginFrame();
    // A window that another client destroyed, as the sizes' round trip to the X server may have
    // just found, has nothing left to draw into: not even a viewport or a clear, at which the
    // driver would read the gone window's size and make its buffers again.
    if (window.shouldClose()) return false;
    // The driver makes a drawable of a new size again at the next GL call: not while the device
    // still draws the last picture into it.
    if (size.framebufferWidth != framebufferWidth || size.framebufferHeight != framebufferHeight) {
        presenter.showWaiting();
    }
    framebufferWidth = size.framebufferWidth;
    framebufferHeight = size.framebufferHeight;
    ofGetCurrentRenderer()->beginFrame(size.width, size.height, size.framebufferWidth, size.framebufferHeight);
    return true;
}

void ofMainLoop::setup() {
    beginFrame(); // what setup draws lands on a set-up, cleared screen, as in any frame
    app->setup();
}

void ofMainLoop::update() { app->update(); }

void ofMainLoop::draw() {
    // Until the frame's first GL draw the app's draw only fills the batch, while the device
    // finishes a picture that still waits.
    if (!beginFrame()) return;
    app->draw();
    ofGetCurrentRenderer()->flush();
    presenter.showWaiting(); // a frame that reached no framebuffer at all still ends it
}

void ofMainLoop::present() {
    if (window.shouldClose()) { // found gone during the frame, it may have drawn all the same
        presenter.withhold();
        return;
    }
    // Where nothing holds the frames to a rate, the next one is due as soon as this one ends.
    presenter.present(paced() ? pacer.nextDue() : std::numeric_limits<double>::lowest());
}

bool ofMainLoop::paced() const { return window.isVerticalSync() && !window.pacesFrames(); }

void ofMainLoop::pace() {
    // Vertical sync asked for and a swap that does not wait (a virtual display, a driver that
    // ignores the swap interval) would run the world's fixed steps several times too fast. Where
    // the swap does wait, this wait comes to nothing. Before the input, so that what arrives
    // meanwhile reaches the next frame.
    if (paced()) {
        const double start = pacer.nextStart(nowSeconds(), window.getRefreshRate());
        std::this_thread::sleep_until(std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(start))));
    }
    fps.tick(nowSeconds());
}

void ofMainLoop::pollInput() { window.pollEvents(); }

void ofMainLoop::onKeyPressed(ofKeyEventArgs& args) {
    if (args.key == OF_KEY_ESC) requestExit();
}

bool ofMainLoop::shouldClose() const { return exitRequest || window.shouldClose(); }

void ofMainLoop::run() {
    setup();
    while (!shouldClose()) frame();
}
