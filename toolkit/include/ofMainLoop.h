#pragma once

#include <memory>

#include "ofEvents.h"
#include "ofFpsCounter.h"
#include "ofFramePacer.h"

class ofAppBaseWindow;
class ofBaseApp;

// When a frame's picture is swapped to the screen.
enum class ofFrameOrder {
    // Update, draw, swap, input, one after the other: the device makes the picture while the
    // program waits, and the program steps the world while the device idles.
    sequential,
    // The drawing goes to the device as soon as it is submitted, and is swapped once the next
    // frame's update has run: the picture is made while the world steps, and shows that much later.
    overlapped,
};

// The frame loop: setup once, then per frame update, clear to the background, draw, swap, and
// the input that arrived. It registers the app's handlers at OF_EVENT_ORDER_APP, and its own
// Escape binding at OF_EVENT_ORDER_LAST, and removes them again when it ends. The platform calls
// frame() (ofAppBaseWindow::runFrames), and tests drive it a frame at a time. Making and ending a
// loop touch no window, so its listeners can be tested without a display.
class ofMainLoop {
  public:
    ofMainLoop(ofAppBaseWindow& window, std::shared_ptr<ofBaseApp> app);
    ~ofMainLoop(); // ends the loop, if it has not ended yet

    ofMainLoop(const ofMainLoop&) = delete;
    ofMainLoop& operator=(const ofMainLoop&) = delete;

    void setup();
    void update(); // the app's update
    // Clear, the app's draw, the batch submitted, and, overlapped, handed to the device. The last
    // frame's picture, if it still waits, is swapped when the first of it reaches the framebuffer.
    void draw();
    void updateAndDraw() {
        update();
        draw();
    }
    // Swap, or, overlapped, leave the swap to the next draw or to whatever reaches the framebuffer
    // first; under vertical sync, wait for the display's next refresh unless the platform does;
    // then deliver pending input.
    void present();
    void frame() {
        update();
        draw();
        present();
    }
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

    // Overlapped on the desktop; sequential where the platform shows the frame itself (a browser,
    // when its animation callback returns). A picture still waiting is swapped first.
    void setFrameOrder(ofFrameOrder order);
    ofFrameOrder getFrameOrder() const { return order; }

  private:
    void beginFrame();                       // the renderer's, at this window's sizes
    void swapWaiting();                      // the picture left for later, if there is one
    void onKeyPressed(ofKeyEventArgs& args); // Escape: the end, once everyone else has had the key

    ofAppBaseWindow& window;
    std::shared_ptr<ofBaseApp> app;
    ofFpsCounter fps;
    ofFramePacer pacer;
    ofFrameOrder order;
    bool swapPending = false; // overlapped: the last frame's picture is drawn and not yet swapped
    int framebufferWidth = 0, framebufferHeight = 0; // the last frame's, framebuffer pixels
    bool exitRequest = false;
};
