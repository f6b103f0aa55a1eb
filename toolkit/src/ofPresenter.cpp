#include "ofPresenter.h"

#include <algorithm>

#include "ofAppBaseWindow.h"
#include "ofGLRenderer.h"

ofPresenter::ofPresenter(ofAppBaseWindow& w, ofFrameOrder o, std::function<double()> c)
    : window(w), order(o), clock(std::move(c)) {
    ofGetCurrentRenderer()->setPresenter(this);
}

ofPresenter::~ofPresenter() {
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    if (renderer.getPresenter() == this) renderer.setPresenter(nullptr);
}

void ofPresenter::present(double nextFrameDue) {
    switch (order) {
    case ofFrameOrder::sequential: window.swapBuffers(); return;
    case ofFrameOrder::overlapped: leaveWaiting(); return;
    case ofFrameOrder::overlappedWhenLate:
        if (clock() + makingEstimate() <= nextFrameDue) {
            showNow();
        } else {
            leaveWaiting();
        }
        return;
    }
}

void ofPresenter::showNow() {
    // The device's finish is the making; a swap that then waits for the display's blank is not.
    const double start = clock();
    ofGetCurrentRenderer()->finish();
    making[size_t(next)] = clock() - start;
    next = (next + 1) % kRememberedPictures;
    remembered = std::min(remembered + 1, kRememberedPictures);
    framesWaitedSinceMeasured = 0;
    window.swapBuffers();
}

void ofPresenter::leaveWaiting() {
    window.flushDrawing(); // the device makes it while the program goes on
    waiting = true;
    // Pictures that are never shown at once are never measured again: forget the old ones, so
    // that a frame with time to spare measures anew what a picture costs now.
    if (++framesWaitedSinceMeasured > kFramesRemembered) remembered = next = 0;
}

double ofPresenter::makingEstimate() const {
    // The median: one picture that a busy machine held up says little about the next.
    if (remembered == 0) return 0;
    std::array<double, kRememberedPictures> sorted = making; // those remembered are its first ones
    std::nth_element(sorted.begin(), sorted.begin() + remembered / 2, sorted.begin() + remembered);
    return sorted[size_t(remembered / 2)];
}

void ofPresenter::showWaiting() {
    if (!waiting) return;
    waiting = false;
    window.swapBuffers();
    // The driver reads the drawable's size at the draw that follows: a size another client set
    // while the picture was finishing is taken back first, as at the start of a frame.
    window.beginFrame();
}

void ofPresenter::setOrder(ofFrameOrder o) {
    showWaiting();
    order = o;
}

void ofPresenter::end() {
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    if (renderer.getPresenter() == this) renderer.setPresenter(nullptr);
    // Unshown, but the window and its context must not go while the device still draws it; and
    // nothing more is drawn, where the window may be gone (see ofMainLoop::draw).
    if (waiting) renderer.waitForDevice();
    waiting = false;
}
