#include <gtest/gtest.h>

#include "AppHarness.h"

namespace {
const ofColor kBlack{0, 0, 0};
const ofColor kWall{120, 0, 120};

TEST(Frame, AfterSetupIsBlackWithWallsAlongTheTopAndLeftEdges) {
    AppHarness harness;
    const ofFramePixels pixels = harness.frameAndRead();
    ASSERT_EQ(pixels.width, 1280);
    ASSERT_EQ(pixels.height, 720);
    for (int x : {0, 1, 640, 1279}) EXPECT_EQ(pixels.at(x, 0), kWall) << "top wall at x " << x;
    for (int y : {0, 1, 360, 719}) EXPECT_EQ(pixels.at(0, y), kWall) << "left wall at y " << y;
    EXPECT_EQ(pixels.at(640, 360), kBlack);
    EXPECT_EQ(pixels.at(1, 1), kBlack);
    EXPECT_EQ(pixels.at(1278, 718), kBlack);
}
} // namespace
