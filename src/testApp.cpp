#include "testApp.h"

#include "ofAppRunner.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"

namespace {
constexpr int kCircleColor = 0x00FF00;
constexpr int kBoxColor = 0xBF2545;
constexpr int kStatusColor = 0x444342;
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
        ofSetHexColor(kCircleColor);
        circle->draw();
    }
    for (const auto& box : boxShapes) {
        ofFill();
        ofSetHexColor(kBoxColor);
        box->draw();
    }
    physics.drawGround();

    const int bodies = physics.getBodyCount();
    const int joints = physics.getJointCount();
    const std::string status = statusText(bodies, joints, ofGetFrameRate());
    ofSetHexColor(kStatusColor);
    ofGetCurrentRenderer()->drawString(status, kStatusX, kStatusY, 0);
}

void testApp::keyPressed(int key) {
    if (key == 'c') {
        const float r = ofRandom(4, 20);
        circleShapes.push_back(std::make_shared<ofxPhysicsCircle>());
        circleShapes.back()->setPhysics(3.0f, 0.53f, 0.1f);
        circleShapes.back()->setup(physics.getWorld(), float(mouseX), float(mouseY), r);
    }
    if (key == 'b') {
        const float w = ofRandom(4, 20);
        const float h = ofRandom(4, 20);
        boxShapes.push_back(std::make_shared<ofxPhysicsRect>());
        boxShapes.back()->setPhysics(3.0f, 0.53f, 0.1f);
        boxShapes.back()->setup(physics.getWorld(), float(mouseX), float(mouseY), w, h);
    }
    if (key == 't') {
        ofToggleFullscreen();
    }
}

void testApp::mousePressed(int, int, int) {
    const float r = ofRandom(20, 100);
    circleShapes.push_back(std::make_shared<ofxPhysicsCircle>());
    circleShapes.back()->setPhysics(0.1f, 0.9f, 0.9f);
    circleShapes.back()->setup(physics.getWorld(), float(mouseX), float(mouseY), r);
}

std::string testApp::statusText(int bodies, int joints, float fps) {
    std::string text = "Press [c] for circles\n";
    text += "Press [b] for blocks\n";
    text += "Total Bodies: " + ofToString(bodies) + "\n";
    text += "Total Joints: " + ofToString(joints) + "\n\n";
    text += "FPS: " + ofToString(fps, 1) + "\n";
    return text;
}
