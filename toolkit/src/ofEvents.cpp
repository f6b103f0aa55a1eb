/*
 * Packs plain values into event arguments and notifies the matching event of the one set that
 * ofEvents() returns, so a window and the listeners need not know each other. The arguments are
 * locals of the call, gone when it returns.
 */
#include "ofEvents.h"

#include <utility>

// Never destroyed, so that a listener with static storage made before it was first used (a
// global physics world, say) can still take itself off at exit, after it would have gone.
ofCoreEvents& ofEvents() {
    // Made at the first call, so even a static initializer that runs early finds the events ready.
    static auto* const events = new ofCoreEvents;
    return *events;
}

void ofNotifyKeyPressed(int key) {
    ofKeyEventArgs args{key};
    ofEvents().keyPressed.notify(args);
}

void ofNotifyKeyReleased(int key) {
    ofKeyEventArgs args{key};
    ofEvents().keyReleased.notify(args);
}

namespace {
// The scroll amounts are not set here and stay as ofMouseEventArgs starts them.
void notifyMouse(ofEvent<ofMouseEventArgs>& event, float x, float y, int button) {
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.button = button;
    event.notify(args);
}
} // namespace

// A move has no button of its own: 0 only fills the field, so the event, not the number, tells it
// from a press of button 0.
void ofNotifyMouseMoved(float x, float y) { notifyMouse(ofEvents().mouseMoved, x, y, 0); }
void ofNotifyMouseDragged(float x, float y, int button) { notifyMouse(ofEvents().mouseDragged, x, y, button); }
void ofNotifyMousePressed(float x, float y, int button) { notifyMouse(ofEvents().mousePressed, x, y, button); }
void ofNotifyMouseReleased(float x, float y, int button) { notifyMouse(ofEvents().mouseReleased, x, y, button); }
void ofNotifyMouseEntered(float x, float y) { notifyMouse(ofEvents().mouseEntered, x, y, 0); }
void ofNotifyMouseExited(float x, float y) { notifyMouse(ofEvents().mouseExited, x, y, 0); }

void ofNotifyMouseScrolled(float x, float y, float scrollX, float scrollY) {
    ofMouseEventArgs args;
    args.x = x;
    args.y = y;
    args.scrollX = scrollX;
    args.scrollY = scrollY;
    ofEvents().mouseScrolled.notify(args);
}

void ofNotifyWindowResized(int width, int height) {
    ofResizeEventArgs args{width, height};
    ofEvents().windowResized.notify(args);
}

void ofNotifyDragEvent(ofDragInfo info) { ofEvents().fileDragEvent.notify(info); }

void ofSendMessage(ofMessage message) { ofEvents().messageEvent.notify(message); }
void ofSendMessage(const std::string& message) { ofSendMessage(ofMessage(message)); }
