/*
 * Builds and combines 4x4 transforms stored as m[row][column], for points taken as columns: the
 * offset sits in the last column, and a * b applies b first. Both factories start from a default
 * matrix and rely on it being the identity.
 */
#include "ofMatrix4x4.h"

#include <cmath>

#include "ofUtils.h"

ofMatrix4x4 ofMatrix4x4::translation(float x, float y, float z) {
    ofMatrix4x4 t;
    t.m[0][3] = x;
    t.m[1][3] = y;
    t.m[2][3] = z;
    return t;
}

ofMatrix4x4 ofMatrix4x4::rotation(float degrees, float x, float y, float z) {
    ofMatrix4x4 r;
    const float length = std::sqrt(x * x + y * y + z * z);
    // An axis of no length has no direction: the default matrix is returned, and the divisions
    // below never see zero.
    if (length == 0) return r;
    x /= length;
    y /= length;
    z /= length;
    const float a = ofDegToRad(degrees);
    const float c = std::cos(a), s = std::sin(a), t = 1 - c;
    // Rodrigues' formula, as glRotate defines it.
    r.m[0][0] = t * x * x + c;
    // The sign of s sets the direction: 90 degrees about z gives -1 here and 1 in m[1][0], taking
    // (1, 0, 0) to (0, 1, 0).
    r.m[0][1] = t * x * y - s * z;
    r.m[0][2] = t * x * z + s * y;
    r.m[1][0] = t * x * y + s * z;
    r.m[1][1] = t * y * y + c;
    r.m[1][2] = t * y * z - s * x;
    r.m[2][0] = t * x * z - s * y;
    r.m[2][1] = t * y * z + s * x;
    r.m[2][2] = t * z * z + c;
    return r;
}

ofMatrix4x4 ofMatrix4x4::operator*(const ofMatrix4x4& o) const {
    ofMatrix4x4 p;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            p.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j] + m[i][3] * o.m[3][j];
        }
    }
    return p;
}

// Takes the point with w = 1, so the offset applies; the bottom row is not used.
ofVec3f ofMatrix4x4::transform(float x, float y, float z) const {
    return {m[0][0] * x + m[0][1] * y + m[0][2] * z + m[0][3], m[1][0] * x + m[1][1] * y + m[1][2] * z + m[1][3],
            m[2][0] * x + m[2][1] * y + m[2][2] * z + m[2][3]};
}

void ofMatrix4x4::getColumnMajor(float out[16]) const {
    for (int c = 0; c < 4; ++c) {
        // Swaps the storage order: the x offset m[0][3] lands in out[12].
        for (int r = 0; r < 4; ++r) out[c * 4 + r] = m[r][c];
    }
}

bool ofMatrix4x4::operator==(const ofMatrix4x4& o) const {
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            if (m[i][j] != o.m[i][j]) return false;
        }
    }
    return true;
}
