#pragma once

#include "ofxPhysicsShape.h"

// A round body: one circle fixture, placed and sized in pixels, drawn where the body is.
// Call between world steps, on the frame-loop thread: never from a contact listener or query callback.
class ofxPhysicsCircle final : public ofxPhysicsShape {
  public:
    ofxPhysicsCircle() = default;

    // Creates the body centred on (x, y) pixels with a radius in pixels, from the material set
    // before, in place of any body the circle had. Refused, with a notice and nothing changed,
    // without a world, inside a step of it, or for a radius, position or material that Box2D cannot
    // hold (ofxPhysicsChecks.h: a radius of 0, a negative density, a mass under 1e-20 kg, ...).
    void setup(b2World* world, float x, float y, float radius);

    // A circle in the current colour and fill, turned with the body.
    void draw() override;

    float radius = 0; // pixels, as given to setup
};
