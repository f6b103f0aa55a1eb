#pragma once

#include "ofColor.h"

// What ofPushStyle saves and ofPopStyle restores.
struct ofStyle {
    ofColor color;             // current drawing colour, white until set
    bool fill = true;          // filled shapes, or outlines
    bool blending = true;      // source alpha, one minus source alpha
    float lineWidth = 1;       // pixels
    int circleResolution = 20; // segments per circle
};
