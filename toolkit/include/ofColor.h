#pragma once

#include <cstdint>

// An 8-bit RGBA colour.
struct ofColor {
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;

    ofColor() = default;
    ofColor(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xRRGGBB, opaque unless alpha is given.
    static ofColor fromHex(uint32_t hex, uint8_t alpha = 255) {
        return {uint8_t((hex >> 16) & 0xFF), uint8_t((hex >> 8) & 0xFF), uint8_t(hex & 0xFF), alpha};
    }

    // Packed as the bytes r, g, b, a in memory order, the layout the renderer uploads.
    uint32_t packed() const { return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24; }

    bool operator==(const ofColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const ofColor& o) const { return !(*this == o); }
};
