// How the frame loop holds itself to the display's refresh when vertical sync is asked for and the
// swap may not wait: the beat itself on a clock of the test's, and when the loop asks for it.
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <memory>

#include "ofAppNullWindow.h"
#include "ofBaseApp.h"
#include "ofFramePacer.h"
#include "ofMainLoop.h"

namespace {

constexpr double kPeriod = 1.0 / 60;

TEST(FramePacer, FramesBeginOnASteadyBeatHoweverLongTheyTakeWithinIt) {
    ofFramePacer pacer;
    EXPECT_EQ(pacer.nextStart(5.0, 60), 5.0) << "the first frame waits for nothing";
    // Frames that end anywhere inside their period, and waits that overshoot: each next frame is
    // due a period after the last was, not after the last actually woke.
    double start = 5.0;
    for (const double work : {0.001, 0.010, 0.016, 0.0002, 0.008}) {
        SCOPED_TRACE(work);
        const double overshoot = 0.0003;
        const double next = pacer.nextStart(start + overshoot + work, 60);
        EXPECT_NEAR(next - start, kPeriod, 1e-12);
        start = next;
    }
}

TEST(FramePacer, ALateFrameBeginsTheBeatAgainInsteadOfABurst) {
    ofFramePacer pacer;
    pacer.nextStart(0, 60);
    EXPECT_EQ(pacer.nextStart(0.1, 60), 0.1) << "late: at once";
    EXPECT_NEAR(pacer.nextStart(0.101, 60), 0.1 + kPeriod, 1e-12) << "and the next a period after it";
}

// What the presenter weighs a picture's making against: the beat's next start, passed or not.
TEST(FramePacer, TheNextFrameIsDueAPeriodAfterTheLastBeganEvenOnceThatHasPassed) {
    ofFramePacer pacer;
    EXPECT_EQ(pacer.nextDue(), std::numeric_limits<double>::lowest()) << "no beat yet";
    pacer.nextStart(2.0, 60);
    EXPECT_NEAR(pacer.nextDue(), 2.0 + kPeriod, 1e-12);
    pacer.nextStart(2.5, 60); // late: the beat begins again from there
    EXPECT_NEAR(pacer.nextDue(), 2.5 + kPeriod, 1e-12);
    pacer.nextStart(2.51, 0);
    EXPECT_EQ(pacer.nextDue(), std::numeric_limits<double>::lowest()) << "no rate, no beat";
}

TEST(FramePacer, NoPositiveRateWaitsForNothing) {
    for (const double rate : {0.0, -60.0, std::numeric_limits<double>::quiet_NaN()}) {
        SCOPED_TRACE(rate);
        ofFramePacer pacer;
        pacer.nextStart(1, 60);
        EXPECT_EQ(pacer.nextStart(1.001, rate), 1.001);
    }
}

// A window of no platform that says what the test sets and counts how often the loop asks for
// the refresh rate, which it does only to wait for it.
class PacingWindow : public ofAppNullWindow {
  public:
    bool verticalSync = false;
    bool paces = false;
    mutable int refreshQueries = 0;

    void setVerticalSync(bool on) override { verticalSync = on; }
    bool isVerticalSync() const override { return verticalSync; }
    double getRefreshRate() const override {
        ++refreshQueries;
        return 1e9; // a wait of a nanosecond at most
    }
    bool pacesFrames() const override { return paces; }
};

TEST(MainLoopPacing, TheLoopWaitsOnlyUnderVerticalSyncOnAPlatformThatDoesNotPaceItself) {
    const struct {
        bool verticalSync, platformPaces;
        int waits; // of three frames
    } cases[] = {
        {false, false, 0}, // tests and benchmarks: frames as fast as they come
        {true, false, 3},  // the desktop: the swap may not wait
        {true, true, 0},   // a browser's animation callback
        {false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "vertical sync " << c.verticalSync << ", platform paces "
                                        << c.platformPaces);
        PacingWindow window;
        window.verticalSync = c.verticalSync;
        window.paces = c.platformPaces;
        ofMainLoop loop(window, std::make_shared<ofBaseApp>());
        loop.setup();
        for (int i = 0; i < 3; ++i) loop.frame();
        EXPECT_EQ(window.refreshQueries, c.waits);
    }
}
} // namespace
