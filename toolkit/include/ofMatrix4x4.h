#pragma once

#include "ofVec3f.h"

// A 4x4 affine transform acting on column vectors (p' = M p), kept on the CPU so that the
// renderer can transform vertices itself and batch many draw calls into one.
struct ofMatrix4x4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}; // m[row][column]

    static ofMatrix4x4 translation(float x, float y, float z);
    // Rotation by degrees about the axis (x, y, z), which need not be normalised.
    static ofMatrix4x4 rotation(float degrees, float x, float y, float z);

    ofMatrix4x4 operator*(const ofMatrix4x4& o) const;
    ofVec3f transform(float x, float y, float z = 0) const;
    // The sixteen numbers column after column, the order OpenGL and WebGL take a matrix in.
    void getColumnMajor(float out[16]) const;

    bool operator==(const ofMatrix4x4& o) const;
};
