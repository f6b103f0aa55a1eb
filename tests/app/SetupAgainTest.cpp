#include <gtest/gtest.h>

#include "AppHarness.h"
#include "ofEvents.h"
#include "ofUtils.h"

namespace {
const ofColor kBlack{0, 0, 0};
const ofColor kGreen{0, 255, 0};
const ofColor kBoxRed{191, 37, 69};

// The app's setup run a second time makes a new world: the shapes of the first keep their
// places in the lists without bodies, draw nothing, and the app carries on in the new world.
TEST(SetupAgain, TheOldShapesLoseTheirBodiesAndTheAppCarriesOn) {
    ofSeedRandom(7);
    AppHarness harness;
    testApp& app = *harness.app;
    ofNotifyMouseMoved(640, 400);
    ofNotifyKeyPressed('c');
    ofNotifyKeyPressed('b');
    ofNotifyMousePressed(900, 400, 0); // a big circle, held
    harness.frames(3);
    ASSERT_EQ(app.physics.getJointCount(), 1);
    const ofVec2f circleAt = app.circleShapes[0]->getPosition();
    const ofVec2f boxAt = app.boxShapes[0]->getPosition();

    app.setup();

    EXPECT_EQ(app.physics.getBodyCount(), 1); // the new walls
    EXPECT_EQ(app.physics.getJointCount(), 0);
    EXPECT_EQ(app.physics.grabAnchor, nullptr);
    ASSERT_EQ(app.circleShapes.size(), 2u);
    ASSERT_EQ(app.boxShapes.size(), 1u);
    for (const auto& c : app.circleShapes) EXPECT_FALSE(c->isBody());
    EXPECT_FALSE(app.boxShapes[0]->isBody());
    const ofFramePixels pixels = harness.frameAndRead();
    EXPECT_EQ(pixels.at(int(circleAt.x), int(circleAt.y)), kBlack);
    EXPECT_EQ(pixels.at(int(boxAt.x), int(boxAt.y)), kBlack);

    // The release of the press held in the old world lets nothing go, and what comes next works.
    ofNotifyMouseReleased(900, 400, 0);
    ofNotifyKeyPressed('c');
    ofNotifyKeyPressed('b');
    ofNotifyMousePressed(300, 500, 0);
    EXPECT_EQ(app.physics.getJointCount(), 1);
    ofNotifyMouseReleased(300, 500, 0);
    harness.frames(240);
    EXPECT_EQ(app.physics.getBodyCount(), 5); // walls, three new shapes, the new anchor
    const ofVec2f circle = app.circleShapes[2]->getPosition();
    const ofVec2f box = app.boxShapes[1]->getPosition();
    EXPECT_LT(circle.y, 25);
    EXPECT_LT(box.y, 25);
    const ofFramePixels later = harness.frameAndRead();
    EXPECT_EQ(later.at(int(circle.x), int(circle.y)), kGreen);
    EXPECT_EQ(later.at(int(box.x), int(box.y)), kBoxRed);
}
} // namespace
