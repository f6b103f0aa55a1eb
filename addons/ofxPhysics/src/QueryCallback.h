#pragma once

#include <box2d/box2d.h>

// Finds the first fixture of a dynamic body that contains a point, for grabbing with the mouse.
// Hand it to b2World::QueryAABB between world steps, on the frame-loop thread; ReportFixture only
// reads, so it is safe from inside the query.
class QueryCallback : public b2QueryCallback {
  public:
    explicit QueryCallback(const b2Vec2& p) : point(p) {}
    ~QueryCallback() override = default;

    // True to go on with the query, false once a fixture has been found.
    bool ReportFixture(b2Fixture* fixture) override;

    b2Vec2 point;                 // metres, world coordinates
    b2Fixture* fixture = nullptr; // the fixture found; owned by the world
};
