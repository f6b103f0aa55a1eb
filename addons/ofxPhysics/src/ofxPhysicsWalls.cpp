#include "ofxPhysicsWalls.h"

#include "ofGraphics.h"
#include "ofxPhysicsScale.h"

namespace {
ofVec3f worldPtToscreenPt(const b2Vec2& p) { return ofxPhysicsScale::toPixels(p); }
} // namespace

b2Body* ofxPhysicsWalls::create(b2World& world, const b2AABB& room) {
    b2BodyDef bodyDef;
    bodyDef.position.Set(0, 0);
    b2Body* ground = world.CreateBody(&bodyDef);

    // A two-sided edge pushes a shape whose centre lies exactly on it to its normal side: on
    // screen (y down), the left of the way from its first end point to its second. Each wall
    // runs so that this side is the inside, so a shape made on a wall line is pushed in, not out.
    const float left = room.lowerBound.x, top = room.lowerBound.y;
    const float right = room.upperBound.x, bottom = room.upperBound.y;
    const b2Vec2 edges[4][2] = {
        {{right, bottom}, {right, top}},   // right
        {{left, top}, {left, bottom}},     // left
        {{right, top}, {left, top}},       // top
        {{left, bottom}, {right, bottom}}, // bottom
    };
    for (const auto& edge : edges) {
        b2EdgeShape shape;
        shape.SetTwoSided(edge[0], edge[1]);
        ground->CreateFixture(&shape, 0.0f);
    }
    return ground;
}

void ofxPhysicsWalls::draw(const b2Body& ground) {
    for (const b2Fixture* fixture = ground.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetType() != b2Shape::e_edge) continue;
        const auto* edge = static_cast<const b2EdgeShape*>(fixture->GetShape());
        ofNoFill();
        ofSetColor(120, 0, 120);
        ofLine(worldPtToscreenPt(edge->m_vertex1), worldPtToscreenPt(edge->m_vertex2));
    }
}
