/*
 * Checks what the app puts on screen by reading whole frames back and matching exact colours at
 * chosen pixels. Tests that need the app build their own AppHarness; the window's size and the
 * exit request are reached through free functions instead, so a test that changes one puts it back
 * at its end. The status text's wording is checked on the string alone, with fixed numbers.
 */
#include <gtest/gtest.h>

#include "AppHarness.h"
#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"

namespace {
const ofColor kBlack{0, 0, 0};
const ofColor kWall{120, 0, 120};
// testApp::statusColor, 0x444342, as decimal channels.
const ofColor kStatusGrey{68, 67, 66};

TEST(Frame, AfterSetupIsBlackWithWallsAlongTheTopAndLeftEdges) {
    AppHarness harness;
    const ofFramePixels pixels = harness.frameAndRead();
    ASSERT_EQ(pixels.width, 1280);
    ASSERT_EQ(pixels.height, 720);
    for (int x : {0, 1, 640, 1279}) EXPECT_EQ(pixels.at(x, 0), kWall) << "top wall at x " << x;
    for (int y : {0, 1, 360, 719}) EXPECT_EQ(pixels.at(0, y), kWall) << "left wall at y " << y;
    EXPECT_EQ(pixels.at(640, 360), kBlack);
    EXPECT_EQ(pixels.at(1, 1), kBlack);
    // The right and bottom walls lie at 1280 and 720, one past the last column and row, so this
    // corner stays black.
    EXPECT_EQ(pixels.at(1278, 718), kBlack);
}

// Steps frames until the window has taken the size X asked for; the server answers between frames,
// and the GL drawable follows a frame or two after the window.
void resizeTo(AppHarness& harness, int w, int h) {
    testWindow().setSize(w, h);
    // The limit of 500 frames turns a size that is never granted into a failure below instead of
    // an endless loop.
    for (int i = 0; i < 500 && (ofGetWidth() != w || ofGetHeight() != h); ++i) harness.frame();
    harness.frames(3);
    ASSERT_EQ(ofGetWidth(), w);
    ASSERT_EQ(ofGetHeight(), h);
}

TEST(Frame, WallsKeepTheSetupRectangleWhenTheWindowGrows) {
    AppHarness harness;
    resizeTo(harness, 1400, 800);
    const ofFramePixels pixels = harness.frameAndRead();
    ASSERT_EQ(pixels.width, 1400);
    // The right and bottom walls stay at 1280 and 720, now inside the window.
    EXPECT_EQ(pixels.at(1280, 400), kWall);
    EXPECT_EQ(pixels.at(640, 720), kWall);
    EXPECT_EQ(pixels.at(1399, 400), kBlack);
    EXPECT_EQ(pixels.at(640, 799), kBlack);
    // The walls are that one body; growing the window adds no second set.
    EXPECT_EQ(harness.app->physics.getBodyCount(), 1);
    // Setup builds the walls from the current window size, and other tests expect 1280 by 720.
    resizeTo(harness, 1280, 720);
}

TEST(Frame, StatusTextIsDrawnInGreyInsideTheWindow) {
    AppHarness harness;
    const ofFramePixels pixels = harness.frameAndRead();
    // The bounds start inside out, so the first grey pixel found sets all four.
    int grey = 0, left = pixels.width, right = 0, top = pixels.height, bottom = 0;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != kStatusGrey) continue;
            ++grey;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    EXPECT_GT(grey, 300) << "six lines of text light a few hundred pixels";
    // Inside the window and clear of the walls; the longest line is 21 characters of 8 pixels.
    EXPECT_GT(left, 0);
    EXPECT_GT(top, 0);
    EXPECT_LE(right - left, 21 * 8);
    EXPECT_GE(bottom - top, 5 * 13); // six lines deep
    EXPECT_LT(bottom, 720);
}

struct StatusCase {
    int bodies;
    int joints;
    float fps;
    const char* fpsText;
};

TEST(Frame, StatusTextReadsTheCountsAndTheFrameRateWithOneDecimal) {
    // 59.94 and 59.96 fall either side of a rounding step: 59.9 and 60.0.
    const StatusCase cases[] = {
        {1, 0, 60.0f, "60.0"}, {11, 1, 59.94f, "59.9"}, {0, 0, 0.0f, "0.0"}, {2001, 0, 59.96f, "60.0"}};
    for (const StatusCase& c : cases) {
        SCOPED_TRACE(c.fpsText);
        EXPECT_EQ(testApp::statusText(c.bodies, c.joints, c.fps),
                  "Press [c] for circles\nPress [b] for blocks\nTotal Bodies: " + std::to_string(c.bodies) +
                      "\nTotal Joints: " + std::to_string(c.joints) + "\n\nFPS: " + c.fpsText + "\n");
    }
}

TEST(Frame, EscapeEndsTheLoopAfterTheAppHasSeenTheKey) {
    AppHarness harness;
    EXPECT_FALSE(harness.loop.shouldClose());
    ofNotifyKeyPressed(OF_KEY_ESC);
    EXPECT_TRUE(harness.loop.shouldClose());
    EXPECT_TRUE(harness.app->circleShapes.empty());
    // Left set, the request would still be there for the next loop to see.
    ofClearExitRequest();
}
} // namespace
