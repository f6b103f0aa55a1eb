#include <gtest/gtest.h>
#include <memory>
#include <vector>

#include "ofGLRenderer.h"
#include "ofUtils.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

namespace {
// Thousands of shapes made, stepped, drawn into the batch and destroyed in a live world, some
// while the mouse holds one. Under the sanitizer build this is where a leak or a use after free
// of a body, a fixture, a mesh or the grab joint shows.
TEST(ShapeChurn, ThousandsOfShapesComeAndGoWithoutATrace) {
    ofxPhysicsWorld physics;
    physics.init();
    physics.setGravity(0, -20);
    physics.createBounds(0, 0, 1280, 720);
    physics.setFPS(60);
    ofSeedRandom(3);
    for (int round = 0; round < 3; ++round) {
        std::vector<std::shared_ptr<ofxPhysicsCircle>> circles;
        std::vector<std::shared_ptr<ofxPhysicsRect>> boxes;
        for (int i = 0; i < 1000; ++i) {
            circles.push_back(std::make_shared<ofxPhysicsCircle>());
            circles.back()->setPhysics(3, 0.53f, 0.1f);
            circles.back()->setup(physics.getWorld(), ofRandom(20, 1260), ofRandom(20, 700), ofRandom(4, 20));
            boxes.push_back(std::make_shared<ofxPhysicsRect>());
            boxes.back()->setPhysics(3, 0.53f, 0.1f);
            boxes.back()->setup(physics.getWorld(), ofRandom(20, 1260), ofRandom(20, 700), ofRandom(4, 20),
                                ofRandom(4, 20));
        }
        ASSERT_EQ(physics.getBodyCount(), 1 + 2000 + (round > 0 ? 1 : 0));
        for (int frame = 0; frame < 10; ++frame) physics.update();
        const ofVec2f held = circles[500]->getPosition();
        physics.grabShapeDown(held.x, held.y, -1);
        ASSERT_EQ(physics.getJointCount(), 1);
        for (const auto& c : circles) c->draw();
        for (const auto& b : boxes) b->draw();
        ofGetCurrentRenderer()->clear();
        circles[500]->destroy(); // the held one goes first, with its joint
        EXPECT_EQ(physics.getJointCount(), 0);
        physics.grabShapeDragged(10, 10, -1);
        physics.grabShapeUp(10, 10, -1);
        boxes.clear();
        circles.clear();
        EXPECT_EQ(physics.getBodyCount(), 2); // the walls and the grab anchor
    }
}
} // namespace
