#pragma once

#include <box2d/box2d.h>

// What a new body would land in if it were made at a place now: the dynamic bodies its outline
// would overlap, and how full the room inside the walls is, as a whole and there (see
// ofxPhysicsRoom.h). A body made inside others is pushed out by the solver towards the pile's
// free side; that works while the pile has room to give way into, and not once it fills the room
// there, where the overlap stays and squeezes the pile and every later step pays for it. Call
// between world steps, on the frame-loop thread.
struct ofxPhysicsLanding {
    // Overlaps up to this deep, metres (a pixel at the world's scale), are left out: the solver
    // takes them up without a push anyone would see.
    static const float graze;

    // Looks at shape (metres, circle or polygon, in its own frame) placed at centre (metres) in
    // world; room is the rectangle inside the walls (metres), or null where there are none. With a
    // notice, a room of no finite area above 0 is taken as none, and an outline of no finite area
    // lands in nothing.
    static ofxPhysicsLanding find(b2World& world, const b2Shape& shape, const b2Vec2& centre, const b2AABB* room);

    int bodies = 0;       // dynamic bodies the outline overlaps by more than graze
    float filled = 0;     // the share of the room its dynamic bodies and the new outline cover; 0 without walls
    float reach = 0;      // how far across the room the pile through centre reaches (0 to 1); 0 without walls
    bool outside = false; // centre lies beyond the walls (on a wall line is inside); false without walls
};
