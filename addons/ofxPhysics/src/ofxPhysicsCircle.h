#pragma once

#include "ofxPhysicsShape.h"

// A round body: one circle fixture, placed and sized in pixels, drawn where the body is.
// Call between world steps, on the frame-loop thread: never from a contact listener or query callback.
class ofxPhysicsCircle final : public ofxPhysicsShape {
  public:
    ofxPhysicsCircle() = default;

    // Creates the body centred on (x, y) pixels with a radius in pixels, from the material set
    // before. Refused, with a notice and nothing changed, without a world, inside a step of it, for a
    // radius that is not positive and finite, or for a position that is not finite.
    void setup(b2World* world, float x, float y, float radius);

    // A circle in the current colour and fill, turned with the body.
    void draw() override;

    float radius; // pixels, as given to setup; unset before it
};
