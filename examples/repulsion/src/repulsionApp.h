#pragma once

#include <memory>
#include <vector>

#include "ofMain.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

// Balls that fall and never turn, boxes that float without gravity and slow down by themselves,
// and pegs and a table that stay where they are. Hold a mouse button to push the bodies near
// the cursor away, press space to kick every body upwards, r to put everything back.
class repulsionApp : public ofBaseApp {
  public:
    ~repulsionApp() override = default; // the shapes leave the world, then the world goes

    void setup() override;
    void update() override; // the mouse's push and the floaters' damping, then one world step
    void draw() override;

    void keyPressed(int key) override;                     // space: kick, r: reset
    void mousePressed(int x, int y, int button) override;  // any button starts pushing
    void mouseReleased(int x, int y, int button) override; // and letting go stops it

    void kick();  // every moving body gets the same upward velocity change
    void reset(); // every moving body back at its start, with its start velocity

    // Where the moving bodies start, for setup and reset.
    static ofVec2f ballStart(int i);    // pixels
    static ofVec2f ballVelocity(int i); // m/s: each row is thrown in the other way
    static ofVec2f floaterStart(int i); // pixels

    static constexpr int kBalls = 48;
    static constexpr int kFloaters = 16;
    static constexpr float kPushRadius = 150;       // pixels around the cursor
    static constexpr float kPushForce = 20;         // newtons on each body in reach
    static constexpr float kKick = 10;              // m/s upwards
    static constexpr float kFloaterDamping = 0.95f; // share of a floater's velocity kept per frame

    ofxPhysicsWorld physics;                               // the world and its walls
    std::vector<std::unique_ptr<ofxPhysicsCircle>> balls;  // fall, fixed rotation
    std::vector<std::unique_ptr<ofxPhysicsRect>> floaters; // gravity off, damped every frame
    std::vector<std::unique_ptr<ofxPhysicsCircle>> pegs;   // static: density 0
    std::unique_ptr<ofxPhysicsRect> table;                 // static: density 0
    bool pushing = false;                                  // while a mouse button is held
};
