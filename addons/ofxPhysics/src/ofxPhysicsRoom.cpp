#include "ofxPhysicsRoom.h"

#include <algorithm>
#include <cmath>

#include "ofxPhysicsScale.h"

namespace {
// A body that rests in a pile: dynamic and touching something. One in flight touches nothing.
bool resting(const b2Body& body) {
    if (body.GetType() != b2_dynamicBody) return false;
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        if (edge->contact->IsTouching()) return true;
    }
    return false;
}

// Whether a point lies inside a resting body.
class PileAt : public b2QueryCallback {
  public:
    explicit PileAt(const b2Vec2& p) : point(p) {}

    bool ReportFixture(b2Fixture* fixture) override {
        found = resting(*fixture->GetBody()) && fixture->TestPoint(point);
        return !found;
    }

    bool found = false;

  private:
    b2Vec2 point;
};

bool inPile(b2World& world, const b2Vec2& p) {
    PileAt query(p);
    b2AABB box;
    box.lowerBound = box.upperBound = p;
    world.QueryAABB(&query, box);
    return query.found;
}

// Along a line through a pile a point is looked at every stride; a gap of up to bridge between
// resting bodies is still the same pile, as between the bodies of a loose pile of boxes.
const float stride = ofxPhysicsScale::toMetres(3);
const float bridge = ofxPhysicsScale::toMetres(24);

// How far from start along the unit direction, up to limit, the pile through start goes on.
float pileExtent(b2World& world, const b2Vec2& start, const b2Vec2& direction, float limit) {
    float last = 0;
    for (float d = 0; d <= limit && d - last <= bridge; d += stride) {
        if (inPile(world, start + d * direction)) last = d;
    }
    return last;
}

// How far a point inside box is from its edge along the unit direction.
float toEdge(const b2AABB& box, const b2Vec2& p, const b2Vec2& direction) {
    float t = b2_maxFloat;
    if (direction.x > 0) t = std::min(t, (box.upperBound.x - p.x) / direction.x);
    if (direction.x < 0) t = std::min(t, (box.lowerBound.x - p.x) / direction.x);
    if (direction.y > 0) t = std::min(t, (box.upperBound.y - p.y) / direction.y);
    if (direction.y < 0) t = std::min(t, (box.lowerBound.y - p.y) / direction.y);
    return t;
}
} // namespace

bool ofxPhysicsRoom::contains(const b2AABB& room, const b2Vec2& p) {
    return p.x >= room.lowerBound.x && p.x <= room.upperBound.x && p.y >= room.lowerBound.y && p.y <= room.upperBound.y;
}

float ofxPhysicsRoom::area(const b2Shape& shape) {
    if (shape.GetType() == b2Shape::e_circle) return b2_pi * shape.m_radius * shape.m_radius;
    if (shape.GetType() != b2Shape::e_polygon) return 0;
    const b2PolygonShape& polygon = static_cast<const b2PolygonShape&>(shape);
    float twice = 0;
    for (int i = 0; i < polygon.m_count; ++i) {
        twice += b2Cross(polygon.m_vertices[i], polygon.m_vertices[(i + 1) % polygon.m_count]);
    }
    return std::abs(twice) / 2; // SetAsBox with a negative half-size winds it clockwise
}

float ofxPhysicsRoom::area(const b2AABB& room) {
    const b2Vec2 size = room.upperBound - room.lowerBound;
    return size.x * size.y;
}

float ofxPhysicsRoom::filled(b2World& world, const b2AABB& room) {
    const float roomArea = area(room);
    if (!(roomArea > 0)) return 0;
    float covered = 0;
    for (const b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        if (body->GetType() != b2_dynamicBody || !contains(room, body->GetPosition())) continue;
        for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            covered += area(*fixture->GetShape());
        }
    }
    return std::min(covered / roomArea, b2_maxFloat); // a room of a few square micrometres overflows it
}

float ofxPhysicsRoom::reach(b2World& world, const b2AABB& room, const b2Vec2& point) {
    b2Vec2 down = world.GetGravity(); // towards the wall the pile rests against
    if (down.Normalize() == 0 || !contains(room, point)) return 0;
    const float toWall = toEdge(room, point, down), toFree = toEdge(room, point, -down);
    if (!(toWall + toFree > 0)) return 0;
    // The pile hangs from the wall only if it goes on from point to within a gap of that wall.
    if (toWall - pileExtent(world, point, down, toWall) > bridge) return 0;
    return (toWall + pileExtent(world, point, -down, toFree)) / (toWall + toFree);
}
