#include "ofxPhysicsLanding.h"

#include <vector>

namespace {
// Newtons that a body's touching contacts pushed on it with in the last step.
float contactForce(const b2Body& body, float stepSeconds) {
    float impulse = 0;
    for (const b2ContactEdge* edge = body.GetContactList(); edge; edge = edge->next) {
        if (!edge->contact->IsTouching()) continue;
        const b2Manifold* manifold = edge->contact->GetManifold();
        for (int i = 0; i < manifold->pointCount; ++i) impulse += manifold->points[i].normalImpulse;
    }
    return impulse / stepSeconds;
}

class Overlaps : public b2QueryCallback {
  public:
    Overlaps(const b2Shape& outline, const b2Transform& place) : shape(outline), xf(place) {}

    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_dynamicBody) return true;
        if (!b2TestOverlap(&shape, 0, fixture->GetShape(), 0, xf, body->GetTransform())) return true;
        for (const b2Body* seen : bodies) {
            if (seen == body) return true;
        }
        bodies.push_back(body);
        return true;
    }

    std::vector<b2Body*> bodies;

  private:
    const b2Shape& shape;
    b2Transform xf;
};
} // namespace

ofxPhysicsLanding ofxPhysicsLanding::find(b2World& world, const b2Shape& shape, const b2Vec2& centre,
                                          float stepSeconds) {
    const b2Transform place(centre, b2Rot(0));
    b2AABB box;
    shape.ComputeAABB(&box, place, 0);
    Overlaps overlaps(shape, place);
    world.QueryAABB(&overlaps, box);

    ofxPhysicsLanding landing;
    landing.bodies = int(overlaps.bodies.size());
    const float gravity = world.GetGravity().Length();
    for (const b2Body* body : overlaps.bodies) {
        const float weight = body->GetMass() * gravity;
        // Without weight nothing is held down by a pile; such a body counts as free.
        if (weight > 0) landing.load += contactForce(*body, stepSeconds) / weight;
    }
    return landing;
}
