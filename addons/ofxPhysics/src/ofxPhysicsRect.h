#pragma once

#include "ofVboMesh.h"
#include "ofxPhysicsShape.h"

// A box body: one box fixture, centred on a point and sized in pixels, drawn filled from an
// outline mesh built once at setup.
// Call between world steps, on the frame-loop thread: never from a contact listener or query callback.
class ofxPhysicsRect final : public ofxPhysicsShape {
  public:
    ofxPhysicsRect() = default;

    // Creates the body centred on (x, y) pixels, w by h pixels, from the material set before.
    // Refused, with a notice and nothing changed, without a world, inside a step of it, for a size
    // that is not positive and finite, or for a position that is not finite.
    void setup(b2World* world, float x, float y, float w, float h);
    void updateMesh(); // rebuilds the outline mesh from the size; setup calls it

    // The box filled in the current colour, whatever the fill mode, turned with the body.
    void draw() override;

    float getWidth();  // pixels
    float getHeight(); // pixels

    float halfWidth;  // pixels; unset before setup
    float halfHeight; // pixels; unset before setup
    ofVboMesh mesh;   // the outline as triangles in body-local pixels around (0, 0)
};
