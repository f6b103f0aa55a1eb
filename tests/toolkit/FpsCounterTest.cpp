#include <cmath>
#include <gtest/gtest.h>

#include "ofFpsCounter.h"

namespace {

// Ticks at the given rate from start for the given seconds, the way the frame loop would.
void tickAt(ofFpsCounter& counter, double start, double seconds, int perSecond) {
    const int n = int(std::lround(seconds * perSecond));
    for (int i = 0; i <= n; ++i) counter.tick(start + double(i) / perSecond);
}

TEST(FpsCounter, SteadySixtyReadsSixty) {
    ofFpsCounter counter;
    tickAt(counter, 0, 3, 60);
    EXPECT_NEAR(counter.getFps(), 60, 0.01);
}

TEST(FpsCounter, OnlyTheLastTwoSecondsCount) {
    // A slow first second would pull an average over everything down to 50.
    ofFpsCounter counter;
    tickAt(counter, 0, 1, 30);
    tickAt(counter, 1 + 1.0 / 60, 2 - 1.0 / 60, 60);
    EXPECT_NEAR(counter.getFps(), 60, 0.5);
}

TEST(FpsCounter, ReadsZeroWithoutTwoTicks) {
    ofFpsCounter counter;
    EXPECT_EQ(counter.getFps(), 0);
    counter.tick(10);
    EXPECT_EQ(counter.getFps(), 0);
    // Two ticks at the same instant give no span to divide by.
    counter.tick(10);
    EXPECT_EQ(counter.getFps(), 0);
}

TEST(FpsCounter, FramesSlowerThanTheWindowReadTheirTrueRate) {
    // A frame that takes longer than the window must not read as 0 while the program runs.
    for (const double gap : {2.5, 3.0, 10.0, 60.0}) {
        SCOPED_TRACE(gap);
        ofFpsCounter counter;
        tickAt(counter, 0, 1, 60);
        for (int i = 1; i <= 3; ++i) counter.tick(1 + i * gap);
        EXPECT_NEAR(counter.getFps(), 1 / gap, 1e-6);
    }
    // And back to speed, the window is two seconds again.
    ofFpsCounter counter;
    counter.tick(0);
    counter.tick(10);
    tickAt(counter, 10 + 1.0 / 60, 3, 60);
    EXPECT_NEAR(counter.getFps(), 60, 0.5);
}

} // namespace
