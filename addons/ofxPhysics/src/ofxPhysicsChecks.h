#pragma once

#include <cmath>

// What the addon checks before it hands numbers to Box2D, which takes NaN and infinities without
// a word and spreads them through the world, and aborts on a shape of no size.
namespace ofxPhysicsChecks {
inline bool finite(float a, float b) { return std::isfinite(a) && std::isfinite(b); }
inline bool positiveFinite(float v) { return v > 0 && std::isfinite(v); }
} // namespace ofxPhysicsChecks
