#pragma once

#include <box2d/box2d.h>

// The four walls along a world's edges: two-sided edges on one static body. Call between world
// steps, on the frame-loop thread.
namespace ofxPhysicsWalls {
// A static body with a wall along each side of room (metres), facing in.
b2Body* create(b2World& world, const b2AABB& room);
// Each wall of ground as a purple line, in pixels; leaves fill off and that colour set.
void draw(const b2Body& ground);
} // namespace ofxPhysicsWalls
