#pragma once

#include <box2d/box2d.h>

struct ofMouseEventArgs;

// Grabbing with the mouse: a press over a dynamic body holds it with a mouse joint from a static
// anchor, as hard as its mass needs; drags move the joint's target; the release lets the body go
// with the velocity it has. Pixels in (ofxPhysicsScale.h). It grabs in its owner's world (an
// ofxPhysicsWorld's), read at every call. Between world steps, on the frame-loop thread.
class ofxPhysicsGrab : private b2DestructionListener {
  public:
    // After the app's handlers, so a press that makes a body under the cursor grabs it.
    static constexpr int listenerOrder = 200;

    // world: the owner's pointer to its world, null while it has none; it must outlive the grab.
    explicit ofxPhysicsGrab(b2World* const& ownersWorld) : world(ownersWorld) {}
    ~ofxPhysicsGrab(); // takes its listeners off the mouse events
    ofxPhysicsGrab(const ofxPhysicsGrab&) = delete;
    ofxPhysicsGrab& operator=(const ofxPhysicsGrab&) = delete;

    // A new world: nothing held, no anchor; its joints watched, so that a joint Box2D destroys
    // with its body is forgotten.
    void startWorld();
    void listen(); // the three mouse listeners at listenerOrder; a second call adds none

    // The grab calls, in pixels. A point farther than a body may be put (1.26 million px) is refused
    // with a notice; without a world, a press (and a release while holding) warns.
    void press(float x, float y);
    void drag(float x, float y);
    void release();

    void destroyAnchor(); // before the world is emptied: the anchor, and with it the joint

    bool enabled = true;           // the grab calls act only while true
    b2MouseJoint* joint = nullptr; // owned by the world; holds the grabbed body, or null
    b2Body* anchor = nullptr;      // owned by the world; static side of every joint, made on the first grab

  private:
    void mousePressed(ofMouseEventArgs& args);
    void mouseDragged(ofMouseEventArgs& args);
    void mouseReleased(ofMouseEventArgs& args);
    void SayGoodbye(b2Joint* gone) override;
    void SayGoodbye(b2Fixture*) override {}

    b2World* const& world; // the owner's; not owned
};
