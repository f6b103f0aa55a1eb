#pragma once

#include <box2d/box2d.h>
#include <cmath>

// What the addon checks before it hands numbers to Box2D, which takes NaN and infinities without
// a word and spreads them through the world, aborts on a box of no area or a mass without
// inertia, and turns a body whose mass, speed or spin overflows into NaN. Only that is refused,
// and what makes a step too long to wait for; each bound below was measured, in Box2D's units
// (metres, kilograms, seconds), against the largest forces, speeds and grabs the addon allows.
namespace ofxPhysicsChecks {
// The farthest from the origin a body may be put and the largest extent of a shape, metres:
// beyond it neighbouring floats lie further apart than b2_linearSlop (b2_epsilon relative), so
// Box2D can no longer tell touching from apart. About 42 km, 1.26 million px.
constexpr float maxLength = b2_linearSlop / b2_epsilon;
// The smallest area of a box, m²: Box2D aborts at b2_epsilon (1.19e-7, a square of 0.0104 px);
// 1% over it for the rounding of Box2D's own sum.
constexpr float minBoxArea = 1.01f * b2_epsilon;
// The shortest wall, metres: an edge shorter than b2_epsilon has no direction Box2D can normalise.
constexpr float minWallLength = 10 * b2_epsilon;

// The largest density (kg/m²), speed (m/s, rad/s), force (N), impulse (N·s), friction or bounce,
// gravity (m/s²) and its scale, and angle (rad; getRotation's degrees overflow from 5.9e36).
// Box2D multiplies up to four such numbers together (a density and a length squared twice for an
// inertia, a mass and a speed for a momentum), and four stay below b2_maxFloat.
constexpr float maxMagnitude = 1e9f;
static_assert(maxMagnitude * maxMagnitude * maxMagnitude * maxMagnitude < b2_maxFloat, "products must stay finite");
static_assert(maxLength < maxMagnitude, "lengths are magnitudes too");

// The lightest dynamic body, kg: the largest force over the longest step must leave its speed
// finite. A 0.05 px circle turned NaN at 8.7e-31 kg with steps of 1000 s and stayed finite at
// 8.7e-26 kg; 1e-20 keeps five powers of ten of that.
constexpr float minMass = 1e-20f;
// The least rotational inertia of a dynamic body, kg·m²: the largest impulse at the farthest
// point (1e9 N·s at 42 km) must leave its spin finite, 4.2e13 / 1e-24 below b2_maxFloat.
constexpr float minInertia = 1e-24f;

// Steps per second, from a hundredth (a step of 100 s): at 1e-3 the heaviest bodies the solver
// met (3.5e19 kg) turned NaN. Up to 1e30: rates to 3e38 stepped finite, and at b2_maxFloat
// (a step of a denormal length) Box2D's contact solver aborted.
constexpr float minFps = 0.01f;
constexpr float maxFps = 1e30f;
// Solver iterations per step: at least one, or contacts are never solved, and at most 10000: a
// step of a settled 2000-body pile took 0.2 s at 1000, 1.1 s at 10000 and 9.8 s at 100000.
constexpr int minIterations = 1;
constexpr int maxIterations = 10000;

inline bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }

// False for NaN as well.
inline bool within(float v, float limit) { return std::abs(v) <= limit; }
inline bool magnitudes(float a, float b) { return within(a, maxMagnitude) && within(b, maxMagnitude); }
inline bool position(float xMetres, float yMetres) { return within(xMetres, maxLength) && within(yMetres, maxLength); }
inline bool rate(float fps) { return fps >= minFps && fps <= maxFps; }
inline bool radius(float metres) { return metres > 0 && metres <= maxLength / 2; }
inline bool boxSides(float w, float h) {
    return w > 0 && h > 0 && w <= maxLength && h <= maxLength && w * h >= minBoxArea;
}
inline bool wallSides(float w, float h) {
    return within(w, maxLength) && within(h, maxLength) && std::abs(w) >= minWallLength && std::abs(h) >= minWallLength;
}
// Exactly 0 makes a static body; a negative one is no mass at all. How light a body may be is
// its mass's business (dynamicMass).
inline bool density(float d) { return d == 0 || (d > 0 && d <= maxMagnitude); }
inline bool dynamicMass(const b2MassData& m, bool fixedRotation) {
    return m.mass >= minMass && (fixedRotation || m.I >= minInertia);
}
// Box2D mixes two frictions as the square root of their product, which a negative one makes NaN.
inline bool friction(float f) { return f >= 0 && f <= maxMagnitude; }
inline bool bounce(float b) { return within(b, maxMagnitude); }
// Box2D aborts on a body made with a damping that is negative or not finite; any other it takes.
inline bool damping(float k) { return k >= 0 && std::isfinite(k); }
// A circle or polygon (metres, in its own frame) of a size and place the shapes' setups take.
inline bool outline(const b2Shape& shape) {
    if (shape.GetType() == b2Shape::e_circle) {
        const b2Vec2 p = static_cast<const b2CircleShape&>(shape).m_p;
        return radius(shape.m_radius) && position(p.x, p.y);
    }
    if (shape.GetType() != b2Shape::e_polygon) return false;
    const auto& polygon = static_cast<const b2PolygonShape&>(shape);
    if (polygon.m_count < 3) return false;
    b2Vec2 low = polygon.m_vertices[0], high = low;
    for (int i = 1; i < polygon.m_count; ++i) {
        low = b2Min(low, polygon.m_vertices[i]);
        high = b2Max(high, polygon.m_vertices[i]);
    }
    return position(low.x, low.y) && position(high.x, high.y) && boxSides(high.x - low.x, high.y - low.y);
}
} // namespace ofxPhysicsChecks
