#pragma once

#include <box2d/box2d.h>

// What a new body would land in if it were made at a place now: the dynamic bodies its outline
// would overlap, and how hard the pile around them pressed them in the last step. A body made
// inside others is pushed out by the solver; that works while the bodies it lands in can give
// way, and not once a pile holds them fast, where the overlap stays and squeezes the pile and
// every later step pays for it. Call between world steps, on the frame-loop thread.
struct ofxPhysicsLanding {
    // Overlaps up to this deep, metres (a pixel at the world's scale), are left out: the solver
    // takes them up without a push anyone would see.
    static const float graze;

    // Looks at shape (metres, circle or polygon, in its own frame) placed at centre (metres) in
    // world, with the contact impulses of the last step, which took stepSeconds. Bodies made
    // since then have no contacts yet and count as free.
    static ofxPhysicsLanding find(b2World& world, const b2Shape& shape, const b2Vec2& centre, float stepSeconds);

    int bodies = 0; // dynamic bodies the outline overlaps by more than graze
    // Their contact loads, each in multiples of that body's own weight, added up: 0 in free space
    // or on bodies nothing presses, such as a spray still in the air; about 1 for a body resting
    // on a wall or a pile, and two more for every like body it holds up, which press it from
    // both sides.
    float load = 0;
};
