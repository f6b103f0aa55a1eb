#pragma once

#include <box2d/box2d.h>
#include <cstdint>
#include <cstring>

// A digest of every body in a world, bit for bit: its place, angle and velocities, in the world's
// own order. Two runs that step the same bodies the same way give the same digest; a single
// rounding anywhere changes it.
inline uint64_t worldDigest(const b2World& world) {
    uint64_t digest = 1469598103934665603ull; // FNV-1a
    const auto mix = [&digest](float value) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        for (int i = 0; i < 4; ++i) {
            digest ^= (bits >> (8 * i)) & 0xff;
            digest *= 1099511628211ull;
        }
    };
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        const b2Vec2 p = body->GetPosition(), v = body->GetLinearVelocity();
        for (const float value : {p.x, p.y, body->GetAngle(), v.x, v.y, body->GetAngularVelocity()}) mix(value);
    }
    return digest;
}
