#pragma once

#include <box2d/box2d.h>

#include "ofVec2f.h"

// The base of the drawable physics shapes. A shape owns one body in a Box2D world, made by the
// concrete setup from the material set beforehand, and removes it when destroyed. Positions are
// in screen pixels; velocities, forces and impulses go to Box2D as given, in metres, seconds and
// newtons. Values Box2D cannot hold (ofxPhysicsChecks.h) are refused with a notice and change
// nothing. Call between world steps, on the frame-loop thread: never from a contact listener or
// query callback; inside a step the calls that make, remove or move a body are refused.
//
// A world may go before its shapes: ofxPhysicsWorld tells them first (forgetBodiesIn), and each
// is then a shape without a body. A shape in a b2World of your own is out of that reach: call
// forgetBodiesIn before you delete such a world, or the shape keeps a pointer to a freed body.
// A shape's body carries the shape in its user data (b2Body::GetUserData().pointer), which is how
// a world finds its shapes: leave it be, and leave it 0 on the bodies you make yourself.
class ofxPhysicsShape {
  public:
    ofxPhysicsShape();
    // A shape owns its body, so copies would remove it twice.
    ofxPhysicsShape(const ofxPhysicsShape&) = delete;
    ofxPhysicsShape& operator=(const ofxPhysicsShape&) = delete;

  protected:
    // Not virtual, so protected: a shape is destroyed through its own class, never through the base.
    // Removes the body, if any, from its world; inside a step it cannot, and leaves the body to the
    // world, which removes it when it goes.
    ~ofxPhysicsShape();

    // For the concrete setups, after their own checks of the world and the size; `who` opens
    // their notices. Whether a body of shape (metres) may be made at (x, y) pixels now from the
    // material and bodyDef set: not inside a step, at a position, with a material and of a mass
    // Box2D can hold.
    bool mayMakeBody(b2World& world, const b2Shape& shape, float x, float y, const char* who);
    // Makes the body from def and shape (metres) at (x, y) pixels with the material, in place
    // of the one the shape had; def gets the type and position.
    void makeBody(b2World& world, b2BodyDef& def, const b2Shape& shape, float x, float y);

  public:
    virtual void create() {} // hook for subclasses

    // Material for the next setup; a body that exists keeps what it was made with.
    virtual void setBounce(float bounce);
    virtual void setDensity(float density); // stored for the next setup, as setPhysics does
    virtual void setFriction(float friction);
    virtual void setPhysics(float density, float bounce, float friction); // density 0 makes a static body

    virtual void setFilterData(b2Filter filter); // on every fixture of the body
    // Gravity scale 0 (false) or 1 (true), on the body and on bodyDef for bodies made from it later.
    virtual void enableGravity(bool enabled);
    virtual void setFixedRotation(bool fixed); // bodyDef only: bodies made from it later
    // bodyDef's angular damping, likewise: from 0, finite (Box2D aborts on a body made with less).
    virtual void setRotationFriction(float friction);

    // Moves the body to a point in pixels, with angle 0 and at rest; spin is kept. Refused inside a step.
    virtual void setPosition(float x, float y);
    virtual void setPosition(ofVec2f p);
    virtual void setVelocity(float vx, float vy); // m/s
    virtual void setVelocity(ofVec2f v);
    virtual void setDamping(float k); // multiplies the velocity once
    virtual void setDamping(float kx, float ky);
    virtual void addForce(ofVec2f force, float scale); // N, at the body origin
    // point in pixels, impulse in N·s, applied at that point.
    virtual void addImpulseForce(ofVec2f point, ofVec2f impulse);
    // Pushes the body away from point (pixels) with a force of amount newtons at its centre of
    // mass, while its origin is closer than radius pixels to it.
    virtual void addRepulsionForce(ofVec2f point, float radius, float amount);

    virtual void destroy();  // removes the body; the shape can be set up again. Refused inside a step
    virtual void update() {} // hook for subclasses
    virtual void draw() {}

    bool isBody() const { return body != nullptr; }
    b2World* getWorld(); // the body's world, or null
    bool isSleeping();
    ofVec2f getPosition(); // the centre of mass in pixels; (0, 0) without a body
    float getRotation();   // degrees, not wrapped; 0 without a body

    // Every shape whose body is in world is told that the body is gone and left without one; the
    // shapes of other worlds are not looked at. Whatever ends a world calls it first: deleting
    // it, or emptying it with DestroyBody.
    static void forgetBodiesIn(b2World& world);

    b2FixtureDef fixtureDef; // filled by the concrete setup for its one fixture
    b2BodyDef bodyDef;       // what setup makes the body from, circles and boxes alike; checked as the setters check
    b2Body* body;            // owned by this shape, lives in its world; null until setup and once it has gone
    float density;           // for the next setup, kg/m²; exactly 0 makes it static
    float bounce;            // for the next setup: restitution
    float friction;          // for the next setup; 0 unless set, not Box2D's 0.2
};
