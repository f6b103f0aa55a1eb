#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ofBaseApp.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

// The sandbox: a world with walls along the window, filled from the keyboard and the mouse.
class testApp : public ofBaseApp {
  public:
    ~testApp() override = default; // boxes, then circles, each taking its body, then the world

    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override; // c: a small circle, b: a small box, t: full screen
    void keyReleased(int) override {}
    void mouseMoved(int, int) override {}
    void mouseDragged(int, int, int) override {}
    void mousePressed(int x, int y, int button) override; // a large bouncy circle, grabbed at once
    void mouseReleased(int, int, int) override {}

    // The status block for the given counts and frame rate.
    static std::string statusText(int bodies, int joints, float fps);

    ofxPhysicsWorld physics;                                     // owns the world, the walls and grabbing
    std::vector<std::shared_ptr<ofxPhysicsCircle>> circleShapes; // oldest first; only grows
    std::vector<std::shared_ptr<ofxPhysicsRect>> boxShapes;      // oldest first; only grows
};
