#pragma once

#include <box2d/box2d.h>

#include "ofVec3f.h"
#include "ofxPhysicsGrab.h"
#include "ofxPhysicsKeepInside.h"
#include "ofxPhysicsLanding.h"

struct ofMouseEventArgs;

// The physics world: one Box2D world stepped a fixed time per frame, its walls, its counts and
// grabbing with the mouse. Pixels in, metres inside (ofxPhysicsScale.h). Call between steps, on
// the frame-loop thread; inside a step, calls that make or remove bodies and joints are refused.
class ofxPhysicsWorld {
  public:
    ofxPhysicsWorld() = default; // no world until init
    // Tells the shapes still in the world that their bodies go, then destroys it. Between steps
    // only: called inside one (from a contact listener), it logs a fatal error and aborts.
    ~ofxPhysicsWorld();
    ofxPhysicsWorld(const ofxPhysicsWorld&) = delete;
    ofxPhysicsWorld& operator=(const ofxPhysicsWorld&) = delete;

    // The settings init gives, as Box2D keeps its own in its Def structs.
    struct Defaults {
        static constexpr float fps = 30;
        static constexpr int velocityIterations = 40;
        static constexpr int positionIterations = 20;
        static constexpr float gravityX = 0; // m/s²
        static constexpr float gravityY = 5;
        static constexpr bool allowSleeping = true;
        static constexpr bool grabbingEnabled = true;
    };

    // A world with the Defaults in place of any earlier one, whose shapes are told first: the
    // settings below are reset to them, and the world made with their gravity and sleeping.
    void init();
    // Values Box2D cannot hold (ofxPhysicsChecks.h) are refused with a warning and change nothing.
    void setGravity(float x, float y); // m/s², unscaled; wakes every sleeping body; the member stays
    void setFPS(float fps);            // steps per second, 0.01 to 1e30; reset by init
    // Pixels; replaces the walls. A negative width or height measures leftwards or upwards; sides
    // from 3.6e-5 px, corners within 1.26 million px of the origin.
    void createBounds(float x, float y, float w, float h);
    // After the app's handlers, so a press that makes a body under the cursor grabs it.
    static constexpr int grabListenerOrder = ofxPhysicsGrab::listenerOrder;
    void registerGrabbing(); // the grab's three mouse listeners at grabListenerOrder (ofxPhysicsGrab.h)

    // One step of 1 / fps seconds; iterations outside 1 to 10000 and an fps setFPS would refuse
    // are brought back first, with a warning. Bodies inside the walls stay inside (ofxPhysicsKeepInside.h).
    void update();
    void drawGround(); // the walls as purple lines; leaves fill off and that colour set

    int getBodyCount();  // 0 without a world
    int getJointCount(); // 0 without a world
    b2World* getWorld(); // null before init
    void wakeupShapes();

    // What a circle or polygon (metres, in its own frame) made now at (x, y) pixels would land in
    // (ofxPhysicsLanding.h); the circle and box forms sized in pixels. Nothing for what setup refuses.
    ofxPhysicsLanding landingFor(const b2Shape& shape, float x, float y);
    ofxPhysicsLanding landingForCircle(float x, float y, float radius);
    ofxPhysicsLanding landingForBox(float x, float y, float w, float h);

    // Grabbing, in pixels, by the grab (ofxPhysicsGrab.h); the button is not read, so any button
    // grabs. A point farther than a body may be put (1.26 million px) is refused with a notice.
    void grabShapeDown(float x, float y, int button);
    void grabShapeDragged(float x, float y, int button);
    void grabShapeUp(float x, float y, int button);

    // The grab calls for a mouse event, with button -1.
    void mousePressed(ofMouseEventArgs& args);
    void mouseDragged(ofMouseEventArgs& args);
    void mouseReleased(ofMouseEventArgs& args);

    // The settings. init sets each to its Defaults first, so a value written before init is lost.
    float fps = Defaults::fps;                               // world steps per second
    int velocityIterations = Defaults::velocityIterations;   // per step
    int positionIterations = Defaults::positionIterations;   // per step
    ofVec3f gravity{Defaults::gravityX, Defaults::gravityY}; // m/s², z unused: what init made the world with
    b2World* world = nullptr;                                // owned; null until init
    bool allowSleeping = Defaults::allowSleeping; // what init gave the world; later, getWorld()->SetAllowSleeping

  private:
    ofxPhysicsGrab grab{world}; // the mouse's grab: the three members below are its state

  public:
    bool& grabbingEnabled = grab.enabled;  // the grab operations act only while true
    b2MouseJoint*& grabJoint = grab.joint; // owned by the world; holds the grabbed body, or null
    b2Body*& grabAnchor = grab.anchor; // owned by the world; static side of every grab joint, made on the first grab
    b2Body* groundBody = nullptr;      // owned by the world; the static body carrying the four walls

  private:
    float steppedFps = Defaults::fps; // the last rate update stepped by, or setFPS took
    b2AABB room{};                    // metres; the room inside groundBody's walls, while there is one
    ofxPhysicsKeepInside keepInside;  // the bodies inside the walls, across a step
};
