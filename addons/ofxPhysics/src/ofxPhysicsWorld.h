#pragma once

#include <box2d/box2d.h>

#include "ofVec3f.h"
#include "ofxPhysicsKeepInside.h"
#include "ofxPhysicsLanding.h"

struct ofMouseEventArgs;

// The physics world: owns one Box2D world, steps it a fixed time per frame, builds and draws the
// walls, counts bodies and joints, and lets the mouse grab dynamic bodies. Positions given to it
// are in screen pixels; the world itself is in metres (see ofxPhysicsScale.h).
// Call between world steps, on the frame-loop thread: never from a contact listener or query
// callback; inside a step the calls that make or remove bodies and joints are refused.
class ofxPhysicsWorld {
  public:
    ofxPhysicsWorld(); // no world until init
    // Removes the mouse listeners, tells the shapes whose bodies are still in the world that they
    // are gone, and destroys the grab anchor, every body and joint left, and the world.
    ~ofxPhysicsWorld();
    ofxPhysicsWorld(const ofxPhysicsWorld&) = delete;
    ofxPhysicsWorld& operator=(const ofxPhysicsWorld&) = delete;

    // The settings init gives, kept in one place as Box2D keeps its own in its Def structs; the
    // members hold the same until init.
    struct Defaults {
        static constexpr float fps = 30;
        static constexpr int velocityIterations = 40;
        static constexpr int positionIterations = 20;
        static constexpr float gravityX = 0; // m/s²
        static constexpr float gravityY = 5;
        static constexpr bool allowSleeping = true;
        static constexpr bool grabbingEnabled = true;
    };

    // Creates the world with the Defaults, replacing any earlier one: the shapes whose bodies
    // were in that one are told first, and the grab joint and anchor are forgotten with it.
    void init();
    // Values Box2D cannot hold (ofxPhysicsChecks.h) are refused with a warning and change nothing.
    void setGravity(float x, float y); // m/s², unscaled; wakes every sleeping body
    void setFPS(float fps);            // steps per second, 0.01 to 1e30; reset by init
    // Pixels; replaces the walls. A negative width or height measures leftwards or upwards; sides
    // from 3.6e-5 px, corners within 1.26 million px of the origin.
    void createBounds(float x, float y, float w, float h);
    // The grab listeners' order: after the app's handlers (OF_EVENT_ORDER_APP), so a press that
    // makes a body under the cursor grabs that body.
    static constexpr int grabListenerOrder = 200;
    void registerGrabbing(); // the three mouse listeners at grabListenerOrder

    // One step of 1 / fps seconds, with iteration counts set outside 1 to 10000 brought into it
    // first, and an fps that setFPS would refuse replaced by the last one stepped, each with a
    // warning. A body whose centre was inside the walls or on them before the step is inside
    // after it: a centre on a wall line or a corner is moved just inside first, and a body just
    // made lying deeply across a wall wholly inside, so that the walls push it in, never out; one
    // that a pile squeezed across a wall is put back just inside.
    void update();
    void drawGround(); // the walls as purple lines; leaves fill off and that colour set

    int getBodyCount();  // 0 without a world
    int getJointCount(); // 0 without a world
    b2World* getWorld(); // null before init
    void wakeupShapes();

    // What a shape made now, centred on (x, y) pixels, would land in (see ofxPhysicsLanding.h):
    // a circle or polygon in metres about its own origin, as Box2D has them; the circle and box
    // forms sized in pixels. Nothing without a world, or for a shape setup would refuse.
    ofxPhysicsLanding landingFor(const b2Shape& shape, float x, float y);
    ofxPhysicsLanding landingForCircle(float x, float y, float radius);
    ofxPhysicsLanding landingForBox(float x, float y, float w, float h);

    // Grabbing, in pixels; the button is not read, so any button grabs. A point farther than a
    // body may be put (1.26 million px) is refused with a notice.
    void grabShapeDown(float x, float y, int button);
    void grabShapeDragged(float x, float y, int button);
    void grabShapeUp(float x, float y, int button);

    // Mouse listeners; they pass button -1 on.
    void mousePressed(ofMouseEventArgs& args);
    void mouseDragged(ofMouseEventArgs& args);
    void mouseReleased(ofMouseEventArgs& args);

    float fps = Defaults::fps;                               // world steps per second
    int velocityIterations = Defaults::velocityIterations;   // per step
    int positionIterations = Defaults::positionIterations;   // per step
    ofVec3f gravity{Defaults::gravityX, Defaults::gravityY}; // m/s², the gravity init creates the world with; z unused
    b2World* world;                                          // owned; null until init
    bool allowSleeping = Defaults::allowSleeping;
    bool grabbingEnabled = Defaults::grabbingEnabled; // the grab operations act only while true
    b2MouseJoint* grabJoint;                          // owned by the world; holds the grabbed body, or null
    b2Body* grabAnchor; // owned by the world; static side of every grab joint, made on the first grab
    b2Body* groundBody; // owned by the world; the static body carrying the four walls

  private:
    bool hasWorld();                     // logs the warning when there is none
    bool isUnlocked(const char* caller); // logs a notice naming the caller when inside a step

    // Box2D destroys a body's joints with the body; this forgets grabJoint when that happens.
    class JointWatcher : public b2DestructionListener {
      public:
        explicit JointWatcher(ofxPhysicsWorld& watched) : owner(watched) {}
        void SayGoodbye(b2Joint* joint) override;
        void SayGoodbye(b2Fixture*) override {}

      private:
        ofxPhysicsWorld& owner;
    };

    JointWatcher jointWatcher{*this};
    float steppedFps = Defaults::fps; // the last rate update stepped by, or setFPS took
    b2AABB wallBox{};                 // metres; the rectangle of groundBody's walls, while there is one
    ofxPhysicsKeepInside keepInside;  // the bodies inside the walls, across a step
};
