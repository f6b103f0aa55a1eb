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
    // The colours everything is drawn in, 0xRRGGBB; the benchmark draws its floor in them too.
    static constexpr int circleColor = 0x00FF00;
    static constexpr int boxColor = 0xBF2545;
    static constexpr int statusColor = 0x444342;
    // No new body where the bodies it would land in carry, added up, more than this many times
    // their own weight (see ofxPhysicsLanding.h): a body holding up some thirty others, or a few
    // holding up a dozen each. That is deep in a pile the walls hold fast, where a new body could
    // not be pushed out and would only squeeze the pile harder. In free space, in a spray still in
    // the air or on the surface of a pile there is always room.
    static constexpr float crowdLimit = 60;
    // m/s sideways for a body made inside others (see nudge).
    static constexpr float nudgeSpeed = 0.001f;

    ~testApp() override = default; // boxes, then circles, each taking its body, then the world

    void setup() override;
    void update() override;
    void draw() override;

    void keyPressed(int key) override;  // c: a small circle, b: a small box, t: full screen
    void keyReleased(int key) override; // letting go of c or b: the next refused spawn is reported
    void mouseMoved(int, int) override {}
    void mouseDragged(int, int, int) override {}
    void mousePressed(int x, int y, int button) override;  // a large bouncy circle, grabbed at once
    void mouseReleased(int x, int y, int button) override; // likewise for the mouse

    // The status block for the given counts and frame rate.
    static std::string statusText(int bodies, int joints, float fps);

    ofxPhysicsWorld physics;                                     // owns the world, the walls and grabbing
    std::vector<std::shared_ptr<ofxPhysicsCircle>> circleShapes; // oldest first; only grows
    std::vector<std::shared_ptr<ofxPhysicsRect>> boxShapes;      // oldest first; only grows

  private:
    // A new shape at (x, y) pixels, appended to its list, given its material and then its body;
    // nothing at all when there is no room there.
    void addCircle(float x, float y, float radius, float density, float bounce, float friction);
    void addBox(float x, float y, float w, float h);
    bool hasRoom(const ofxPhysicsLanding& landing, const char* what, float x, float y);
    void nudge(ofxPhysicsShape& shape, const ofxPhysicsLanding& landing);

    bool refusing = false; // a refused spawn has been reported since c, b or the mouse was let go
    int nudges = 0;        // how many bodies were nudged; the direction alternates
};
