#pragma once

#include "ofVboMesh.h"
#include "ofxPhysicsShape.h"

// A box body: one box fixture, centred on a point and sized in pixels, drawn filled from an
// outline mesh built once at setup.
// Call between world steps, on the frame-loop thread: never from a contact listener or query callback.
class ofxPhysicsRect final : public ofxPhysicsShape {
  public:
    ofxPhysicsRect() = default;

    // Creates the body centred on (x, y) pixels, w by h pixels, from the material set before, in
    // place of any body the box had. Refused, with a notice and nothing changed, without a world,
    // inside a step of it, or for a size, position or material that Box2D cannot hold
    // (ofxPhysicsChecks.h: an area under Box2D's 1.2e-7 m², a negative density, ...).
    void setup(b2World* world, float x, float y, float w, float h);
    void updateMesh(); // rebuilds the outline mesh from the size; setup calls it

    // The box filled in the current colour, whatever the fill mode, turned with the body.
    void draw() override;

    float getWidth();  // pixels
    float getHeight(); // pixels

    float halfWidth = 0;  // pixels
    float halfHeight = 0; // pixels
    ofVboMesh mesh;       // the outline as triangles in body-local pixels around (0, 0)
};
