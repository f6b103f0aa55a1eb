// The shapes drawn in the test window, pixels read back. What they put in the renderer's batch is
// tested without a display, in tests/physics/ShapeDrawBatchTest.cpp.
#include <functional>
#include <gtest/gtest.h>

#include "AppDriver.h"
#include "ofGraphics.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

namespace {

const ofColor kBlack{0, 0, 0};

// Shapes drawn on their own into the test window, read back before the swap.
class ShapeDrawPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        testWindow();
        physics.init();
        physics.setGravity(0, 0);
        ofSetCircleResolution(100);
    }
    ofFramePixels draw(const std::function<void()>& drawing) {
        ofGLRenderer& renderer = *ofGetCurrentRenderer();
        renderer.setBackgroundColor({0, 0, 0});
        renderer.beginFrame(1280, 720, 1280, 720);
        drawing();
        return renderer.readPixels();
    }

    ofxPhysicsWorld physics; // before the shapes, which go first
    ofxPhysicsCircle circle;
    ofxPhysicsRect box;
};

TEST_F(ShapeDrawPixels, ACircleCoversItsRadiusAroundItsBody) {
    circle.setup(physics.getWorld(), 300, 200, 30);
    const ofFramePixels pixels = draw([&] {
        ofFill();
        ofSetHexColor(0x00FF00);
        circle.draw();
    });
    const ofColor green{0, 255, 0};
    EXPECT_EQ(pixels.at(300, 200), green);
    EXPECT_EQ(pixels.at(300 + 28, 200), green);
    EXPECT_EQ(pixels.at(300, 200 - 28), green);
    EXPECT_EQ(pixels.at(300 + 32, 200), kBlack);
    EXPECT_EQ(pixels.at(300 + 22, 200 + 22), kBlack) << "a circle, not its bounding square";
}

TEST_F(ShapeDrawPixels, ABoxIsFilledEvenAfterNoFillAndTurnsWithItsBody) {
    box.setPhysics(1, 0, 0);
    box.setup(physics.getWorld(), 640, 360, 100, 20);
    box.body->SetTransform(box.body->GetPosition(), b2_pi / 2); // a quarter turn: long side upright
    const ofFramePixels pixels = draw([&] {
        ofNoFill();
        ofSetHexColor(0xBF2545);
        box.draw();
    });
    const ofColor red{191, 37, 69};
    EXPECT_EQ(pixels.at(640, 360), red) << "filled inside";
    EXPECT_EQ(pixels.at(645, 360 - 45), red);
    EXPECT_EQ(pixels.at(640, 360 + 45), red);
    EXPECT_EQ(pixels.at(640 + 45, 360), kBlack);
    EXPECT_EQ(pixels.at(640 + 15, 360), kBlack);
}

} // namespace
