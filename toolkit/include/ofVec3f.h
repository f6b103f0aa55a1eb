#pragma once

#include "ofVec2f.h"

// A 3D float vector; the toolkit draws in the z = 0 plane, so z is mostly 0.
struct ofVec3f {
    float x = 0;
    float y = 0;
    float z = 0;

    ofVec3f() = default;
    ofVec3f(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    ofVec3f(const ofVec2f& v) : x(v.x), y(v.y), z(0) {} // NOLINT: a 2D point is a 3D point at z 0

    ofVec3f operator+(const ofVec3f& o) const { return {x + o.x, y + o.y, z + o.z}; }
    ofVec3f operator-(const ofVec3f& o) const { return {x - o.x, y - o.y, z - o.z}; }
    ofVec3f operator*(float s) const { return {x * s, y * s, z * s}; }
    bool operator==(const ofVec3f& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const ofVec3f& o) const { return !(*this == o); }
};

using ofPoint = ofVec3f;
