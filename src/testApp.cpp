#include "testApp.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
// The status block's first baseline; its six lines end about 90 pixels down.
constexpr float kStatusX = 20;
constexpr float kStatusY = 30;
} // namespace

void testApp::setup() {
    ofSetVerticalSync(true);
    ofSetCircleResolution(100);
    ofBackground(0, 255);
    ofSetLogLevel(OF_LOG_NOTICE);
    physics.init();
    physics.setGravity(0, -20);
    physics.createBounds(0, 0, static_cast<float>(ofGetWidth()), static_cast<float>(ofGetHeight()));
    physics.setFPS(60);
    physics.registerGrabbing();
}

void testApp::update() { physics.update(); }

void testApp::draw() {
    for (const auto& circle : circleShapes) {
        ofFill();
        ofSetHexColor(circleColor);
        circle->draw();
    }
    for (const auto& box : boxShapes) {
        ofFill();
        ofSetHexColor(boxColor);
        box->draw();
    }
    physics.drawGround();

    const int bodies = physics.getBodyCount();
    const int joints = physics.getJointCount();
    const std::string status = statusText(bodies, joints, ofGetFrameRate());
    ofSetHexColor(statusColor);
    ofGetCurrentRenderer()->drawString(status, kStatusX, kStatusY, 0);
}

template <class Shape, class... Size>
void testApp::spawn(std::vector<std::shared_ptr<Shape>>& shapes, const ofxPhysicsLanding& landing, const char* what,
                    float x, float y, const Material& material, Size... size) {
    if (!hasRoom(landing, what, x, y)) return;
    shapes.push_back(std::make_shared<Shape>());
    Shape& shape = *shapes.back();
    shape.setPhysics(material.density, material.bounce, material.friction);
    shape.setup(physics.getWorld(), x, y, size...);
    nudge(shape, landing);
}

void testApp::keyPressed(int key) {
    const float x = float(mouseX), y = float(mouseY);
    if (key == 'c') {
        const float r = ofRandom(4, 20);
        spawn(circleShapes, physics.landingForCircle(x, y, r), "a circle", x, y, smallMaterial, r);
    }
    if (key == 'b') {
        const float w = ofRandom(4, 20);
        const float h = ofRandom(4, 20);
        spawn(boxShapes, physics.landingForBox(x, y, w, h), "a box", x, y, smallMaterial, w, h);
    }
    if (key == 't') {
        ofToggleFullscreen();
    }
}

void testApp::keyReleased(int key) {
    if (key == 'c' || key == 'b') refusing = false;
}

void testApp::mousePressed(int, int, int) {
    refusing = false; // each press is a spawn of its own
    const float x = float(mouseX), y = float(mouseY), r = ofRandom(20, 100);
    spawn(circleShapes, physics.landingForCircle(x, y, r), "a circle", x, y, largeMaterial, r);
    // The world's grab listener comes next (ofxPhysicsWorld::grabListenerOrder) and holds what
    // now lies under the cursor: normally this circle.
}

void testApp::mouseReleased(int, int, int) { refusing = false; }

bool testApp::hasRoom(const ofxPhysicsLanding& landing, const char* what, float x, float y) {
    // The walls keep the window's size at setup: past them, where a grown window reaches, nothing
    // would hold a body, and it would rise out of sight for good.
    if (landing.outside) return refuse(what, x, y, "it is outside the walls; nothing is made there");
    if (!refuseWhereFull || landing.bodies == 0) return true;
    if (landing.filled <= fullShare && landing.reach <= fullReach) return true;
    return refuse(what, x, y, "the pile there is pressed hard; nothing is made there until it gives way");
}

bool testApp::refuse(const char* what, float x, float y, const char* why) {
    // Once for a held key or a press, not for every repeat.
    if (!refusing)
        ofLog(OF_LOG_NOTICE, "testApp:: - no room for %s at (%.0f, %.0f): %s -", what, double(x), double(y), why);
    refusing = true;
    return false;
}

// A body made inside others is pushed out along the line between their centres. Made at the
// whole pixel of the last one, as a held key makes them, they would all line up exactly and
// stack into a column that never topples. A drift of a millimetre a second, far too little to
// see, breaks that tie as a real hand would.
void testApp::nudge(ofxPhysicsShape& shape, const ofxPhysicsLanding& landing) {
    if (landing.bodies == 0) return;
    shape.setVelocity(nudges++ % 2 == 0 ? nudgeSpeed : -nudgeSpeed, 0);
}

std::string testApp::statusText(int bodies, int joints, float fps) {
    std::string text = "Press [c] for circles\n";
    text += "Press [b] for blocks\n";
    text += "Total Bodies: " + ofToString(bodies) + "\n";
    text += "Total Joints: " + ofToString(joints) + "\n\n";
    text += "FPS: " + ofToString(fps, 1) + "\n";
    return text;
}
