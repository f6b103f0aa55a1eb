#pragma once

#include "ofEvent.h"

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
};

ofCoreEvents& ofEvents();

// Build an event and send it to its listeners. The window calls these for real input; tests call
// them to inject input between frames. A key press of Escape also asks the frame loop to end,
// after every listener has had it.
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
