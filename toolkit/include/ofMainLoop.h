#pragma once

#include <memory>

#include "ofFpsCounter.h"

class ofBaseApp;
class ofAppGLFWWindow;

// The frame loop: setup once, then per frame update, clear to the background, draw, swap, and
// the input that arrived. It registers the app's handlers at OF_EVENT_ORDER_APP and removes them
// again when it ends; tests drive it a frame at a time.
class ofMainLoop {
  public:
    ofMainLoop(ofAppGLFWWindow& window, std::shared_ptr<ofBaseApp> app);
    ~ofMainLoop(); // removes the handlers, then lets go of the app
    ofMainLoop(const ofMainLoop&) = delete;
    ofMainLoop& operator=(const ofMainLoop&) = delete;

    void setup();
    void updateAndDraw(); // update, clear, draw, and the batch submitted
    void present();       // swap, then deliver pending input
    void frame() {
        updateAndDraw();
        present();
    }
    bool shouldClose() const;
    void run(); // setup, then frames until Escape, ofExit or the window's close button

    float getFrameRate() const { return fps.getFps(); }

  private:
    void beginFrame(); // the renderer's, at this window's sizes

    ofAppGLFWWindow& window;
    std::shared_ptr<ofBaseApp> app;
    ofFpsCounter fps;
};
