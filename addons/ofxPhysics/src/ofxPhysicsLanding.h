#pragma once

#include <box2d/box2d.h>

// What a new body would land in if it were made at a place now: the dynamic bodies its outline
// would overlap, and how hard the pile around them pressed them in the last step. A body made
// inside others is pushed out by the solver; that works while the bodies it lands in can give
// way, and not once they are held fast by a pile, where the overlap stays and every later step
// pays for it. Call between world steps, on the frame-loop thread.
struct ofxPhysicsLanding {
    // Looks at shape (metres, in its own frame) placed at centre (metres) in world, with the
    // contact impulses of the last step of stepSeconds. Bodies made since then have no contacts
    // yet and count as free.
    static ofxPhysicsLanding find(b2World& world, const b2Shape& shape, const b2Vec2& centre, float stepSeconds);

    int bodies = 0; // dynamic bodies the outline overlaps
    // Their contact loads, each in multiples of that body's own weight, added up: 0 in free space
    // or on bodies that nothing presses, about 1 for a body resting on the pile, and about one
    // more for every body it holds up.
    float load = 0;
};
