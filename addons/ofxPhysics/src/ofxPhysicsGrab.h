#pragma once

#include <box2d/box2d.h>

// Grabbing with the mouse: a mouse joint from a static anchor that pulls a dynamic body towards the
// cursor, as hard as its mass needs. Metres; call between world steps, on the frame-loop thread.
namespace ofxPhysicsGrab {
// The dynamic body under p held by a new joint from anchor, awake; null where there is none.
b2MouseJoint* hold(b2World& world, b2Body& anchor, const b2Vec2& p);
} // namespace ofxPhysicsGrab
