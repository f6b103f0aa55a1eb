#include "ofxPhysicsKeepInside.h"

#include "ofxPhysicsRoom.h"

using ofxPhysicsRoom::contains;

b2Vec2 ofxPhysicsKeepInside::justInside(const b2Vec2& p) const {
    // Box2D tells a wall's inside from the side a body's centre lies on; on the line, or on the
    // corner of two, it may push the body out as readily as in. Its slop inside the line is clear.
    const float slop = b2_linearSlop;
    const b2Vec2 low = room.lowerBound + b2Vec2(slop, slop), high = room.upperBound - b2Vec2(slop, slop);
    const b2Vec2 middle = 0.5f * (room.lowerBound + room.upperBound);
    return {low.x <= high.x ? b2Clamp(p.x, low.x, high.x) : middle.x,
            low.y <= high.y ? b2Clamp(p.y, low.y, high.y) : middle.y};
}

void ofxPhysicsKeepInside::remember(b2World& world, const b2AABB& roomNow) {
    room = roomNow;
    inside.clear();
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        // The origin: the centre of the addon's shapes, exactly where it was put.
        const b2Vec2 p = body->GetPosition();
        if (body->GetType() != b2_dynamicBody || !contains(room, p)) continue;
        inside.push_back(body);
        // A centre on a wall line or nearly (a body made there) starts the step just inside.
        b2Vec2 in = justInside(p);
        // Across a wall that has not met it yet (a body just made), so deep that Box2D cannot
        // tell which way out is (its centre closer to the line than a quarter of its size): in.
        if (!body->GetContactList()) in = outOfTheWalls(*body, in);
        if (in != p) body->SetTransform(in, body->GetAngle());
    }
}

b2Vec2 ofxPhysicsKeepInside::outOfTheWalls(const b2Body& body, const b2Vec2& centre) const {
    b2AABB outline;
    outline.lowerBound = outline.upperBound = centre;
    const b2Transform at(centre, b2Rot(body.GetAngle()));
    for (const b2Fixture* f = body.GetFixtureList(); f; f = f->GetNext()) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, at, 0);
        const b2Vec2 skin(f->GetShape()->m_radius, f->GetShape()->m_radius); // a polygon's rounding
        if (f->GetType() == b2Shape::e_polygon) {
            box.lowerBound += skin;
            box.upperBound -= skin;
        }
        outline.Combine(box);
    }
    b2Vec2 in = centre;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = (axis ? room.lowerBound.y : room.lowerBound.x);
        const float high = (axis ? room.upperBound.y : room.upperBound.x);
        const float c = axis ? centre.y : centre.x;
        const float below = c - (axis ? outline.lowerBound.y : outline.lowerBound.x);
        const float above = (axis ? outline.upperBound.y : outline.upperBound.x) - c;
        const float quarter = (below + above) / 4;
        if (c - low >= quarter && high - c >= quarter) continue;
        float& moved = axis ? in.y : in.x;
        moved = below + above <= high - low ? b2Clamp(c, low + below, high - above) : 0.5f * (low + high);
    }
    return in;
}

void ofxPhysicsKeepInside::putBack() {
    for (b2Body* body : inside) {
        const b2Vec2 p = body->GetPosition();
        if (contains(room, p)) continue;
        // Squeezed across a wall: back just inside it, no longer moving across it.
        b2Vec2 v = body->GetLinearVelocity();
        if (p.x < room.lowerBound.x || p.x > room.upperBound.x) v.x = 0;
        if (p.y < room.lowerBound.y || p.y > room.upperBound.y) v.y = 0;
        body->SetTransform(justInside(p), body->GetAngle());
        body->SetLinearVelocity(v);
    }
    inside.clear();
}
