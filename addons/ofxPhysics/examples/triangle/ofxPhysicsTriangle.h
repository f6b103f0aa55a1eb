#pragma once

#include "ofMesh.h"
#include "ofVec2f.h"
#include "ofxPhysicsShape.h"

// A triangular body: one polygon fixture with three corners given in pixels, turning about their
// centre, drawn filled where the body is. The worked example of the addon's "How to add a shape".
// Call between world steps, on the frame-loop thread: never from a contact listener or query callback.
class ofxPhysicsTriangle final : public ofxPhysicsShape {
  public:
    ofxPhysicsTriangle() = default;

    // Creates the body with its corners at a, b and c (pixels, in any order), centred on their
    // mean, from the material set before, in place of any body the triangle had. Refused, with a
    // notice and nothing changed, without a world, inside a step of it, for corners that are not
    // finite or more than 1.26 million px apart, a side under 0.15 px or an area under
    // 0.000108 px² (Box2D would merge the corners or make a 2 m box of them), a centre farther
    // than 1.26 million px or a material Box2D cannot hold.
    void setup(b2World* world, ofVec2f a, ofVec2f b, ofVec2f c);

    // The triangle filled in the current colour, whatever the fill mode, turned with the body.
    void draw() override;

    ofMesh mesh; // the three corners in body-local pixels around (0, 0); empty until setup
};
