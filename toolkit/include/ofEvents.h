#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ofEvent.h"
#include "ofVec2f.h"

struct ofKeyEventArgs {
    int key = 0; // the typed character's code, or an OF_KEY_ constant
};

struct ofMouseEventArgs {
    float x = 0;    // window pixels, origin top left
    float y = 0;    // window pixels, y downwards
    int button = 0; // 0 left, 1 right, 2 middle
    float scrollX = 0;
    float scrollY = 0;
};

struct ofResizeEventArgs {
    int width = 0;  // window pixels
    int height = 0; // window pixels
};

// Files dropped on the window.
struct ofDragInfo {
    std::vector<std::string> files; // paths as the system gave them, in its order
    ofVec2f position;               // window pixels, where they were dropped
};

// Text that one part of an app sends to whoever listens, the app's gotMessage first of all.
struct ofMessage {
    ofMessage() = default;
    explicit ofMessage(std::string text) : message(std::move(text)) {}
    std::string message;
};

struct ofTouchEventArgs {
    int id = 0;  // the finger, the same from its touchDown to its touchUp
    float x = 0; // window pixels
    float y = 0; // window pixels
};

// The window's events, delivered on the frame-loop thread between frames.
struct ofCoreEvents {
    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;
    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
    ofEvent<ofMouseEventArgs> mouseScrolled;
    ofEvent<ofMouseEventArgs> mouseEntered;
    ofEvent<ofMouseEventArgs> mouseExited;
    ofEvent<ofResizeEventArgs> windowResized;
    ofEvent<ofDragInfo> fileDragEvent;
    ofEvent<ofMessage> messageEvent;
    // GLFW reports no touches, so nothing in the toolkit raises these; a platform that has them
    // (or a test) notifies them directly.
    ofEvent<ofTouchEventArgs> touchDown;
    ofEvent<ofTouchEventArgs> touchMoved;
    ofEvent<ofTouchEventArgs> touchUp;
    ofEvent<ofTouchEventArgs> touchDoubleTap;
    ofEvent<ofTouchEventArgs> touchCancelled;
};

ofCoreEvents& ofEvents(); // lives to the end of the process, past every static's destruction

// Build an event and send it to its listeners. The window calls these for real input; tests call
// them to inject input between frames. Escape is an ordinary key here: the frame loop listens for
// it and ends itself.
void ofNotifyKeyPressed(int key);
void ofNotifyKeyReleased(int key);
void ofNotifyMouseMoved(float x, float y);
void ofNotifyMouseDragged(float x, float y, int button);
void ofNotifyMousePressed(float x, float y, int button);
void ofNotifyMouseReleased(float x, float y, int button);
void ofNotifyMouseScrolled(float x, float y, float scrollX, float scrollY);
void ofNotifyMouseEntered(float x, float y);
void ofNotifyMouseExited(float x, float y);
void ofNotifyWindowResized(int width, int height);
void ofNotifyDragEvent(ofDragInfo info);

// Delivers a message to the messageEvent listeners at once, before the call returns.
void ofSendMessage(ofMessage message);
void ofSendMessage(const std::string& message);
