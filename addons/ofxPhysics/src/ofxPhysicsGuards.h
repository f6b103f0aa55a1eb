#pragma once

#include <box2d/box2d.h>

#include "ofLog.h"

// What the world's calls check of its state before they act, each with the line it logs.
namespace ofxPhysicsGuards {
// A world to act on; the warning when there is none.
inline bool hasWorld(const b2World* world) {
    if (!world) ofLog(OF_LOG_WARNING, "ofxPhysicsWorld:: - Need a world, call init first! -");
    return world != nullptr;
}

// Box2D refuses to make or remove bodies and joints inside a step, and aborts on some of it: a
// notice naming the caller there.
inline bool isUnlocked(const b2World& world, const char* caller) {
    if (world.IsLocked()) {
        ofLog(OF_LOG_NOTICE, "ofxPhysicsWorld:: - %s: the world is locked (inside a step), nothing changed -", caller);
        return false;
    }
    return true;
}
} // namespace ofxPhysicsGuards
