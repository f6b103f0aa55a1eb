#pragma once

#include <box2d/box2d.h>
#include <cmath>

// What the addon checks before it hands numbers to Box2D, which takes NaN and infinities without
// a word and spreads them through the world, aborts on a shape of no size or of an inertia that
// overflows, and turns a body whose mass or speed overflows into NaN. The ranges are Box2D's own,
// in its units (metres, kilograms, seconds), derived from its constants.
namespace ofxPhysicsChecks {
// The smallest extent of a shape (a box's side, a circle's diameter), metres: Box2D's collision
// tolerance, b2_linearSlop. It welds polygon corners closer than half of it, and below it a box's
// area falls under b2_epsilon, where Box2D aborts. 0.15 px at the world's scale.
constexpr float minLength = b2_linearSlop;
// The largest extent of a shape and the farthest from the origin a body may be put, metres:
// beyond it neighbouring floats lie further apart than b2_linearSlop (b2_epsilon relative), so
// Box2D can no longer tell touching from apart. About 42 km, 1.26 million px.
constexpr float maxLength = b2_linearSlop / b2_epsilon;
// The largest density (kg/m²), speed (m/s), force (N), impulse (N·s), friction or bounce, and
// gravity (m/s²); its inverse is the smallest density that is not 0. Box2D multiplies up to four
// such numbers together (a density and a length squared twice for an inertia, a mass and a speed
// for a momentum), and four of them stay below b2_maxFloat, as do their inverses.
constexpr float maxMagnitude = 1e9f;
static_assert(maxMagnitude * maxMagnitude * maxMagnitude * maxMagnitude < b2_maxFloat, "products must stay finite");
static_assert(maxLength < maxMagnitude, "lengths are magnitudes too");

// Steps per second: up to a second a step, and no shorter than a tenth of a millisecond, below
// which Box2D's soft constraints (the mouse joint's 1 / (h (d + h k))) head for overflow.
constexpr float minFps = 1;
constexpr float maxFps = 10000;
// Solver iterations per step: at least one, or contacts are never solved, and at most 25 times
// the sandbox's 40, past which a step no longer settles anything more and only takes longer
// (a hundred million hang it).
constexpr int minIterations = 1;
constexpr int maxIterations = 1000;

inline bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
inline bool positiveFinite(float v) { return v > 0 && std::isfinite(v); }

// False for NaN as well.
inline bool within(float v, float limit) { return std::abs(v) <= limit; }
inline bool magnitudes(float a, float b) { return within(a, maxMagnitude) && within(b, maxMagnitude); }
inline bool position(float xMetres, float yMetres) { return within(xMetres, maxLength) && within(yMetres, maxLength); }
inline bool extent(float metres) { return metres >= minLength && metres <= maxLength; }
// Exactly 0 makes a static body; a negative one is no mass at all.
inline bool density(float d) { return d == 0 || (d >= 1 / maxMagnitude && d <= maxMagnitude); }
// Box2D mixes two frictions as the square root of their product, which a negative one makes NaN.
inline bool friction(float f) { return f >= 0 && f <= maxMagnitude; }
inline bool bounce(float b) { return within(b, maxMagnitude); }
} // namespace ofxPhysicsChecks
