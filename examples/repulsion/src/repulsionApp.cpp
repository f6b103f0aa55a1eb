#include "repulsionApp.h"

#include <cmath>

namespace {
constexpr int kBallColor = 0xF5A623;
constexpr int kMarkColor = 0x5A3A00;
constexpr int kFloaterColor = 0x3FA9F5;
constexpr int kObstacleColor = 0x808080;
constexpr int kTextColor = 0x9A9A9A;

constexpr float kBallRadius = 10;  // pixels
constexpr float kFloaterSize = 28; // pixels
constexpr float kPegRadius = 26;   // pixels
constexpr int kBallsPerRow = 16;
constexpr int kFloatersPerRow = 8;
} // namespace

void repulsionApp::setup() {
    ofSetVerticalSync(true);
    ofBackground(0);
    ofSetCircleResolution(40);
    physics.init();
    physics.setGravity(0, 10); // downwards, as y grows down the screen
    physics.setFPS(60);
    physics.createBounds(0, 0, float(ofGetWidth()), float(ofGetHeight()));

    for (int i = 0; i < kBalls; ++i) {
        auto ball = std::make_unique<ofxPhysicsCircle>();
        ball->setPhysics(1, 0.4f, 0.3f);
        ball->setFixedRotation(true); // before setup: it goes into the body's definition
        ball->setup(physics.getWorld(), ballStart(i).x, ballStart(i).y, kBallRadius);
        ball->setVelocity(ballVelocity(i));
        balls.push_back(std::move(ball));
    }
    for (int i = 0; i < kFloaters; ++i) {
        auto floater = std::make_unique<ofxPhysicsRect>();
        floater->setPhysics(1, 0.6f, 0.2f);
        floater->setup(physics.getWorld(), floaterStart(i).x, floaterStart(i).y, kFloaterSize, kFloaterSize);
        floater->enableGravity(false); // after setup: on the body itself
        floaters.push_back(std::move(floater));
    }
    // Density 0 makes static bodies: nothing moves them.
    for (float x : {160.0f, 400.0f, 640.0f, 880.0f, 1120.0f}) {
        auto peg = std::make_unique<ofxPhysicsCircle>();
        peg->setPhysics(0, 0.4f, 0.3f);
        peg->setup(physics.getWorld(), x, 450, kPegRadius);
        pegs.push_back(std::move(peg));
    }
    table = std::make_unique<ofxPhysicsRect>();
    table->setPhysics(0, 0.4f, 0.3f);
    table->setup(physics.getWorld(), 640, 600, 300, 16);
}

void repulsionApp::update() {
    if (pushing) {
        const ofVec2f mouse{float(mouseX), float(mouseY)};
        for (auto& ball : balls) ball->addRepulsionForce(mouse, kPushRadius, kPushForce);
        for (auto& floater : floaters) floater->addRepulsionForce(mouse, kPushRadius, kPushForce);
    }
    for (auto& floater : floaters) {
        floater->setDamping(kFloaterDamping);
        // setDamping slows the linear velocity only; the spin is slowed the same way here.
        floater->body->SetAngularVelocity(floater->body->GetAngularVelocity() * kFloaterDamping);
    }
    physics.update();
}

void repulsionApp::draw() {
    ofFill();
    ofSetHexColor(kObstacleColor);
    for (auto& peg : pegs) peg->draw();
    table->draw();

    ofSetHexColor(kFloaterColor);
    for (auto& floater : floaters) floater->draw();

    for (auto& ball : balls) {
        ofSetHexColor(kBallColor);
        ball->draw();
        // A mark from the centre along the ball's angle: it always points up, as balls never turn.
        const ofVec2f p = ball->getPosition();
        const float angle = ofDegToRad(ball->getRotation());
        ofSetHexColor(kMarkColor);
        ofLine(p.x, p.y, p.x + kBallRadius * std::sin(angle), p.y - kBallRadius * std::cos(angle));
    }

    if (pushing) {
        ofNoFill();
        ofSetHexColor(kTextColor);
        ofCircle(float(mouseX), float(mouseY), kPushRadius);
    }
    physics.drawGround();

    ofSetHexColor(kTextColor);
    ofDrawBitmapString("hold the mouse: push bodies away\n[space] kick everything up\n[r] reset", 20, 30);
}

void repulsionApp::keyPressed(int key) {
    if (key == ' ') kick();
    if (key == 'r') reset();
}

void repulsionApp::mousePressed(int, int, int) { pushing = true; }
void repulsionApp::mouseReleased(int, int, int) { pushing = false; }

void repulsionApp::kick() {
    // An impulse of mass times the velocity change gives every body the same change.
    for (auto& ball : balls) {
        ball->addImpulseForce(ball->getPosition(), ofVec2f(0, -kKick * ball->body->GetMass()));
    }
    for (auto& floater : floaters) {
        floater->addImpulseForce(floater->getPosition(), ofVec2f(0, -kKick * floater->body->GetMass()));
    }
}

void repulsionApp::reset() {
    // setPosition also stops the body and turns it back to angle 0, but keeps its spin.
    for (int i = 0; i < kBalls; ++i) {
        balls[i]->setPosition(ballStart(i));
        balls[i]->setVelocity(ballVelocity(i));
    }
    for (int i = 0; i < kFloaters; ++i) {
        floaters[i]->setPosition(floaterStart(i));
        floaters[i]->setVelocity(0, 0);
        floaters[i]->body->SetAngularVelocity(0);
    }
}

ofVec2f repulsionApp::ballStart(int i) {
    return {160 + 64.0f * float(i % kBallsPerRow), 250 + 30.0f * float(i / kBallsPerRow)};
}

ofVec2f repulsionApp::ballVelocity(int i) { return {(i / kBallsPerRow) % 2 == 0 ? 2.0f : -2.0f, 0}; }

ofVec2f repulsionApp::floaterStart(int i) {
    // Centred, and clear of the key help in the top-left corner.
    return {325 + 90.0f * float(i % kFloatersPerRow), 150 + 50.0f * float(i / kFloatersPerRow)};
}
