#pragma once

#include <memory>

#include "ofEvents.h"
#include "ofFpsCounter.h"
#include "ofFramePacer.h"
#include "ofPresenter.h"

class ofAppBaseWindow;
class ofBaseApp;

// The frame loop: setup once, then per frame update, draw, present, pace and the input that
// arrived. It registers the app's handlers at OF_EVENT_ORDER_APP, and its own Escape binding at
// OF_EVENT_ORDER_LAST, and removes them again when it ends. The platform calls frame()
// (ofAppBaseWindow::runFrames), and tests drive it a frame at a time, or step by step. Making and
// ending a loop touch no window, so its listeners can be tested without a display.
class ofMainLoop {
  public:
    ofMainLoop(ofAppBaseWindow& window, std::shared_ptr<ofBaseApp> app);
    ~ofMainLoop(); // ends the loop, if it has not ended yet

    ofMainLoop(const ofMainLoop&) = delete;
    ofMainLoop& operator=(const ofMainLoop&) = delete;

    void setup();
    void frame() {
        update();
        draw();
        present();
        pace();
        pollInput();
    }
    void update(); // the app's update
    // Clear, the app's draw and the batch submitted. A picture still waiting from the frame
    // before is shown when the first of it reaches the framebuffer (ofPresenter::beforeDraw).
    void draw();
    void updateAndDraw() {
        update();
        draw();
    }
    void present(); // the frame's picture shown now, or left waiting (ofPresenter, ofFrameOrder)
    // Under vertical sync, where the platform does not pace the frames itself, waits for the
    // display's next refresh; then counts the frame for the frame rate.
    void pace();
    void pollInput();         // delivers the input that has arrived
    bool shouldClose() const; // an exit was asked for, or the window's close button was pressed
    void run();               // setup, then frames until Escape, ofExit or the window's close button
    // Removes the listeners, calls the app's exit and lets go of the app, while the window and its
    // context still exist; once only.
    void shutdown();

    // Ends the loop after the current frame; Escape and ofExit come here.
    void requestExit() { exitRequest = true; }
    bool exitRequested() const { return exitRequest; }
    void clearExitRequest() { exitRequest = false; }

    float getFrameRate() const { return fps.getFps(); }

    // overlappedWhenLate on the desktop; sequential where the platform shows the frame itself (a
    // browser, when its animation callback returns). A picture still waiting is shown first.
    void setFrameOrder(ofFrameOrder order) { presenter.setOrder(order); }
    ofFrameOrder getFrameOrder() const { return presenter.getOrder(); }

  private:
    bool beginFrame();  // the renderer's, at this window's sizes; false for a window that should close
    bool paced() const; // pace() waits for the display
    void onKeyPressed(ofKeyEventArgs& args); // Escape: the end, once everyone else has had the key

    ofAppBaseWindow& window;
    std::shared_ptr<ofBaseApp> app;
    ofFpsCounter fps;
    ofFramePacer pacer;
    ofPresenter presenter;
    int framebufferWidth = 0, framebufferHeight = 0; // the last frame's, framebuffer pixels
    bool exitRequest = false;
};
