#pragma once

#include <box2d/box2d.h>

#include "ofVec3f.h"

// Screen pixels per metre of the physics world. Pixels are divided by it on the way into the
// world and metres multiplied by it on the way out. Both y axes point down, so nothing flips.
constexpr float kPixelsPerMetre = 30.0f;

// The one conversion between the two: every pixel that enters the world and every metre that
// leaves it goes through these.
namespace ofxPhysicsScale {
constexpr float toMetres(float pixels) { return pixels / kPixelsPerMetre; }
constexpr float toPixels(float metres) { return metres * kPixelsPerMetre; }
inline b2Vec2 toMetres(float xPixels, float yPixels) { return {toMetres(xPixels), toMetres(yPixels)}; }
inline ofVec3f toPixels(const b2Vec2& p) { return {toPixels(p.x), toPixels(p.y), 0}; } // z 0
} // namespace ofxPhysicsScale
