#pragma once

#include <box2d/box2d.h>

// How full the room inside a world's walls is: how much of it the dynamic bodies cover, and how
// far across it the pile through a point reaches. Bodies pile up against the wall that gravity
// presses them to; the room is full where that pile leaves no free side to give way into.
// Everything in metres; call between world steps, on the frame-loop thread.
namespace ofxPhysicsRoom {
// Whether p lies in room; on a wall line is inside.
bool contains(const b2AABB& room, const b2Vec2& p);

// The area of a circle or polygon, m²; 0 for other shapes.
float area(const b2Shape& shape);
float area(const b2AABB& room);

// The share of room (0 to 1, more where bodies overlap, at most the largest float) that the
// dynamic bodies whose centres lie in it cover.
float filled(b2World& world, const b2AABB& room);

// How far across room, along gravity, the pile through point reaches: from the wall it rests
// against to its free side, as a share of the room's length there (0 to 1). A pile is bodies that
// touch others or a wall, with gaps of up to a large body's size between them. 0 where no pile
// hangs from that wall through point: in free space, among bodies in flight, outside room and
// without gravity.
float reach(b2World& world, const b2AABB& room, const b2Vec2& point);
} // namespace ofxPhysicsRoom
