#pragma once

#include "ofEvents.h"

// The application base. The frame loop calls setup once, then update and draw every frame, and
// exit when it ends; input arrives between frames through the entry points below, which it
// registers with ofEvents() at OF_EVENT_ORDER_APP. Every slot does nothing until overridden.
class ofBaseApp {
  public:
    virtual ~ofBaseApp() = default;

    virtual void setup() {}
    virtual void update() {}
    virtual void draw() {}
    virtual void exit() {}

    virtual void windowResized(int /*w*/, int /*h*/) {}

    virtual void keyPressed(int /*key*/) {}
    virtual void keyReleased(int /*key*/) {}

    // Positions in window pixels, truncated to ints.
    virtual void mouseMoved(int /*x*/, int /*y*/) {}
    virtual void mouseDragged(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mousePressed(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseReleased(int /*x*/, int /*y*/, int /*button*/) {}
    virtual void mouseScrolled(int /*x*/, int /*y*/, float /*scrollX*/, float /*scrollY*/) {}
    virtual void mouseEntered(int /*x*/, int /*y*/) {}
    virtual void mouseExited(int /*x*/, int /*y*/) {}

    virtual void dragEvent(ofDragInfo /*dragInfo*/) {} // files dropped on the window
    virtual void gotMessage(ofMessage /*msg*/) {}      // from ofSendMessage

    // Touches; these slots listen to their events themselves.
    virtual void touchDown(ofTouchEventArgs& /*touch*/) {}
    virtual void touchMoved(ofTouchEventArgs& /*touch*/) {}
    virtual void touchUp(ofTouchEventArgs& /*touch*/) {}
    virtual void touchDoubleTap(ofTouchEventArgs& /*touch*/) {}
    virtual void touchCancelled(ofTouchEventArgs& /*touch*/) {}

    // Event entry points. The mouse ones store the event's position, truncated to ints, in
    // mouseX and mouseY before they call the handler.
    void onWindowResized(ofResizeEventArgs& args);
    void onKeyPressed(ofKeyEventArgs& args);
    void onKeyReleased(ofKeyEventArgs& args);
    void onMouseMoved(ofMouseEventArgs& args);
    void onMouseDragged(ofMouseEventArgs& args);
    void onMousePressed(ofMouseEventArgs& args);
    void onMouseReleased(ofMouseEventArgs& args);
    void onMouseScrolled(ofMouseEventArgs& args);
    void onMouseEntered(ofMouseEventArgs& args);
    void onMouseExited(ofMouseEventArgs& args);
    void onDragEvent(ofDragInfo& args);
    void onMessage(ofMessage& args);

    int mouseX = 0; // window pixels, the last mouse event's position
    int mouseY = 0; // window pixels
};

// Registers every entry point of the app with ofEvents() at OF_EVENT_ORDER_APP, and takes them
// off again; the frame loop does this for the app it runs.
void ofAddAppListeners(ofBaseApp& app);
void ofRemoveAppListeners(ofBaseApp& app);
