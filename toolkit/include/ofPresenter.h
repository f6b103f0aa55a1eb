#pragma once

#include <array>
#include <functional>

#include "ofGLRenderer.h"

class ofAppBaseWindow;

// When a frame's picture is shown on the screen.
enum class ofFrameOrder {
    // As soon as it is drawn: the program waits while the device makes it.
    sequential,
    // Handed to the device as soon as it is drawn and shown once the next frame's update has run,
    // so that the device makes it while the world steps: one update later than sequential.
    overlapped,
    // Decided frame by frame: at once where the picture can be made before the next frame is
    // due, overlapped where the frame runs late.
    overlappedWhenLate,
};

// Shows each frame's picture on the window, at once or after the next update (ofFrameOrder), and
// keeps the one that waits. The frame loop calls present after each draw; the renderer calls
// beforeDraw whenever something is about to reach the framebuffer, so that nothing lands on a
// picture still waiting. All of it on the frame loop's thread, with the window's context current.
class ofPresenter final : public ofPictureShower {
  public:
    // clock: seconds on the steady clock the loop paces its frames by (a test's own in tests).
    // Makes itself the renderer's presenter (ofGLRenderer::setPresenter).
    ofPresenter(ofAppBaseWindow& window, ofFrameOrder order, std::function<double()> clock);
    ~ofPresenter(); // stops being the renderer's presenter; see end()

    ofPresenter(const ofPresenter&) = delete;
    ofPresenter& operator=(const ofPresenter&) = delete;

    // A frame's draw has been submitted: its picture is shown now or left waiting. nextFrameDue:
    // when the next frame is due to begin, on the clock; the lowest double where frames are not
    // held to a rate, so that the next one is due at once.
    void present(double nextFrameDue);
    // The frame's picture, if it drew one, is not to be shown, its window going: it waits, unshown,
    // for end(), which lets the device finish it before the window can go.
    void withhold() { waiting = true; }
    void showWaiting();                           // the waiting picture, if there is one, goes to the screen now
    void beforeDraw() override { showWaiting(); } // the renderer's: something is about to reach the framebuffer
    bool hasWaitingPicture() const override { return waiting; }

    void setOrder(ofFrameOrder order); // a picture still waiting is shown first
    ofFrameOrder getOrder() const { return order; }

    // The loop is ending, while the window and its context still exist: a waiting picture is not
    // shown, but the device may still be making it, so it is let finish, and nothing more is drawn;
    // the renderer is let go.
    void end();

    // Of pictures shown at once in overlappedWhenLate: how many are remembered, and after how many
    // frames left waiting without one the last ones are forgotten and the next picture that has
    // any time at all is shown at once, to measure afresh.
    static constexpr int kRememberedPictures = 5;
    static constexpr int kFramesRemembered = 30;

  private:
    void showNow(); // overlappedWhenLate: waits for the device, timing it, then swaps
    void leaveWaiting();
    double makingEstimate() const; // seconds, the median of those remembered; 0 with none

    ofAppBaseWindow& window;
    ofFrameOrder order;
    std::function<double()> clock;
    bool waiting = false;                             // a picture is drawn, handed on and not yet shown
    std::array<double, kRememberedPictures> making{}; // seconds from present to the device's finish
    int remembered = 0;                               // of making, up to kRememberedPictures
    int next = 0;                                     // where the next one goes in making
    int framesWaitedSinceMeasured = 0;                // pictures left waiting since the last shown at once
};
