#pragma once

#include <box2d/box2d.h>
#include <vector>

// Keeps a world's dynamic bodies inside its walls across a step. A two-sided edge pushes a body to
// the side its centre lies on, so one whose centre is on a wall line, or across it, goes out of the
// world. Everything in metres; call around b2World::Step, on the frame-loop thread.
class ofxPhysicsKeepInside {
  public:
    // Before the step: the bodies whose centres lie in the room inside the walls; a centre on a
    // wall line, or of a body just made deep across a wall, is moved in first.
    void remember(b2World& world, const b2AABB& roomNow);
    // After it: those squeezed across a wall, back just inside, no longer moving across it.
    void putBack();

  private:
    b2Vec2 justInside(const b2Vec2& p) const; // the nearest point a slop inside every wall line
    // Where a body centred at centre lies wholly inside, on each axis where it lies deeply across
    // a wall line; centre on the others.
    b2Vec2 outOfTheWalls(const b2Body& body, const b2Vec2& centre) const;

    b2AABB room{};               // the room inside the walls, as remembered
    std::vector<b2Body*> inside; // dynamic bodies inside it at the start of the step
};
