#include "ofxPhysicsLanding.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "ofLog.h"
#include "ofxPhysicsRoom.h"
#include "ofxPhysicsScale.h"

const float ofxPhysicsLanding::graze = ofxPhysicsScale::toMetres(1);

namespace {
const b2CircleShape& asCircle(const b2Shape& s) { return static_cast<const b2CircleShape&>(s); }
const b2PolygonShape& asPolygon(const b2Shape& s) { return static_cast<const b2PolygonShape&>(s); }

// How deep two circles or polygons overlap, metres; 0 when they are apart or of another kind.
float overlapDepth(const b2Shape& a, const b2Transform& xfA, const b2Shape& b, const b2Transform& xfB) {
    // The collide functions fill a manifold in local terms, which b2WorldManifold turns into
    // separations, negative where the shapes overlap. Initialize needs the transforms and radii in
    // the order the manifold was made, and the mixed routine takes the polygon first, so the
    // circle-polygon case swaps the pair in both calls.
    const b2Shape::Type ta = a.GetType(), tb = b.GetType();
    b2Manifold manifold;
    b2WorldManifold points;
    if (ta == b2Shape::e_circle && tb == b2Shape::e_circle) {
        b2CollideCircles(&manifold, &asCircle(a), xfA, &asCircle(b), xfB);
        points.Initialize(&manifold, xfA, a.m_radius, xfB, b.m_radius);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_circle) {
        b2CollidePolygonAndCircle(&manifold, &asPolygon(a), xfA, &asCircle(b), xfB);
        points.Initialize(&manifold, xfA, a.m_radius, xfB, b.m_radius);
    } else if (ta == b2Shape::e_circle && tb == b2Shape::e_polygon) {
        b2CollidePolygonAndCircle(&manifold, &asPolygon(b), xfB, &asCircle(a), xfA);
        points.Initialize(&manifold, xfB, b.m_radius, xfA, a.m_radius);
    } else if (ta == b2Shape::e_polygon && tb == b2Shape::e_polygon) {
        b2CollidePolygons(&manifold, &asPolygon(a), xfA, &asPolygon(b), xfB);
        points.Initialize(&manifold, xfA, a.m_radius, xfB, b.m_radius);
    } else {
        return 0;
    }
    // Starting from 0 makes a manifold without points count as no overlap, and the deeper of two
    // points wins: separations of -0.01 and -0.04 give 0.04, just over the graze of 1/30 = 0.033.
    float depth = 0;
    for (int i = 0; i < manifold.pointCount; ++i) depth = std::max(depth, -points.separations[i]);
    return depth;
}

// The dynamic bodies that an outline at a place overlaps by more than a graze, each once.
class Overlaps : public b2QueryCallback {
  public:
    Overlaps(const b2Shape& outline, const b2Transform& place) : shape(outline), xf(place) {}

    bool ReportFixture(b2Fixture* fixture) override {
        b2Body* body = fixture->GetBody();
        if (body->GetType() != b2_dynamicBody) return true;
        if (overlapDepth(shape, xf, *fixture->GetShape(), body->GetTransform()) <= ofxPhysicsLanding::graze)
            return true;
        // A body is reported once for each of its fixtures in the box, hence the search before
        // adding it.
        if (std::find(bodies.begin(), bodies.end(), body) == bodies.end()) bodies.push_back(body);
        return true;
    }

    std::vector<b2Body*> bodies;

  private:
    const b2Shape& shape;
    b2Transform xf;
};

// A room whose share an outline can be measured by: corners in order and an area above 0 that a
// float holds (a point inside then has finite distances to its walls).
bool isMeasurable(const b2AABB& room) {
    const float area = ofxPhysicsRoom::area(room);
    return room.IsValid() && area > 0 && std::isfinite(area);
}
} // namespace

ofxPhysicsLanding ofxPhysicsLanding::find(b2World& world, const b2Shape& shape, const b2Vec2& centre,
                                          const b2AABB* room) {
    // Shares of the room are measured by area: NaN or infinite ones would say nothing.
    if (!std::isfinite(ofxPhysicsRoom::area(shape))) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsLanding:: - find: the outline's area is not finite, nothing measured -");
        return {};
    }
    if (room && !isMeasurable(*room)) {
        ofLog(OF_LOG_NOTICE,
              "ofxPhysicsLanding:: - find: the room (%g, %g) to (%g, %g) m is not a rectangle of a finite area above "
              "0, measured as without walls -",
              double(room->lowerBound.x), double(room->lowerBound.y), double(room->upperBound.x),
              double(room->upperBound.y));
        room = nullptr;
    }
    const b2Transform place(centre, b2Rot(0));
    b2AABB box;
    shape.ComputeAABB(&box, place, 0);
    Overlaps overlaps(shape, place);
    world.QueryAABB(&overlaps, box);

    ofxPhysicsLanding landing;
    landing.bodies = int(overlaps.bodies.size());
    if (room) {
        landing.outside = !ofxPhysicsRoom::contains(*room, centre);
        landing.filled =
            std::min(ofxPhysicsRoom::filled(world, *room) + ofxPhysicsRoom::area(shape) / ofxPhysicsRoom::area(*room),
                     b2_maxFloat); // an outline far larger than a tiny room overflows it
        landing.reach = ofxPhysicsRoom::reach(world, *room, centre);
    }
    return landing;
}
