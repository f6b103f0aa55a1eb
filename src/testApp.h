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
    // What the shapes are made of: density in kg/m², bounce (restitution) and friction.
    struct Material {
        float density, bounce, friction;
    };
    static constexpr Material smallMaterial{3.0f, 0.53f, 0.1f}; // c and b
    static constexpr Material largeMaterial{0.1f, 0.9f, 0.9f};  // a mouse press
    // A shape is made only with its centre inside the walls or on them: a window grown past them
    // has no room beyond. A new body made inside others is pushed out of them into the pile's free
    // side. There is no room for one where the window is full (see ofxPhysicsLanding.h): where its
    // bodies, the new one with them, would cover more than fullShare of the area inside the walls
    // (a settled pile covers about seven eighths of the space it takes, so that is a window three
    // quarters full), or where the pile there reaches more than fullReach of the way from the top
    // wall to the bottom one. A body made there could not be pushed out and would only squeeze the
    // pile harder. In free space inside the walls there is always room, whatever the window holds.
    static constexpr float fullShare = 0.65f;
    static constexpr float fullReach = 0.85f;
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
    // Whether a spawn inside others is refused where the window is full (see fullShare). On but for
    // what must make exactly the bodies it asks for, such as the benchmark's piles of N bodies.
    bool refuseWhereFull = true;

  private:
    // A new shape at (x, y) pixels of the given size, appended to its list, given its material and
    // then its body; nothing at all when there is no room where it would land.
    template <class Shape, class... Size>
    void spawn(std::vector<std::shared_ptr<Shape>>& shapes, const ofxPhysicsLanding& landing, const char* what, float x,
               float y, const Material& material, Size... size);
    bool hasRoom(const ofxPhysicsLanding& landing, const char* what, float x, float y);
    bool refuse(const char* what, float x, float y, const char* why); // the notice, once a press; false
    void nudge(ofxPhysicsShape& shape, const ofxPhysicsLanding& landing);

    bool refusing = false; // a refused spawn has been reported since c, b or the mouse was let go
    int nudges = 0;        // how many bodies were nudged; the direction alternates
};
