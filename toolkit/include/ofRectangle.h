#pragma once

#include "ofVec3f.h"

// An axis-aligned rectangle given by its top-left corner and its size, y downwards.
struct ofRectangle {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;

    ofRectangle() = default;
    ofRectangle(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}

    ofPoint getTopLeft() const { return {x, y}; }
    ofPoint getTopRight() const { return {x + width, y}; }
    ofPoint getBottomRight() const { return {x + width, y + height}; }
    ofPoint getBottomLeft() const { return {x, y + height}; }
};
