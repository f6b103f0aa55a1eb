#pragma once

// A 2D float vector: positions and sizes in pixels or metres, as the caller says.
struct ofVec2f {
    float x = 0;
    float y = 0;

    ofVec2f() = default;
    ofVec2f(float x_, float y_) : x(x_), y(y_) {}

    ofVec2f operator+(const ofVec2f& o) const { return {x + o.x, y + o.y}; }
    ofVec2f operator-(const ofVec2f& o) const { return {x - o.x, y - o.y}; }
    ofVec2f operator*(float s) const { return {x * s, y * s}; }
    ofVec2f operator/(float s) const { return {x / s, y / s}; }
    bool operator==(const ofVec2f& o) const { return x == o.x && y == o.y; }
    bool operator!=(const ofVec2f& o) const { return !(*this == o); }
};
