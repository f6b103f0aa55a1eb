// The renderer's settings that have an upper bound as well as a lower one: what lies outside is
// refused with a warning and changes nothing, and what lies on the bound is taken.
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>

#include "LogCapture.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

namespace {

ofGLRenderer& renderer() { return *ofGetCurrentRenderer(); }

// Vertices of one circle outline at the current resolution.
size_t outlineVertices() {
    // The batch is shared by everything drawn, so it is emptied first and the count covers this
    // circle alone. Fill has to be off, since a filled circle is a quad of four vertices at any
    // resolution. Fill is switched back on afterwards, whatever it was before the call.
    renderer().clear();
    ofNoFill();
    ofCircle(0, 0, 10);
    ofFill();
    return renderer().getDrawList().vertices.size();
}

TEST(SettingBounds, CircleResolutionAboveTheBoundIsRefusedAndTheRimKept) {
    const struct {
        int segments;
        const char* warning; // empty: taken
    } cases[] = {
        {1024, ""},
        {1025, "[warning] ofSetCircleResolution: 1025 segments refused, 1024 make any circle round\n"},
        {INT_MAX, "[warning] ofSetCircleResolution: 2147483647 segments refused, 1024 make any circle round\n"},
        {3, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.segments);
        // A value that no row uses, so a refused call shows as 40 still in effect. It is set
        // before the capture starts, which leaves only the tested call in the log.
        ofSetCircleResolution(40);
        LogCapture log;
        ofSetCircleResolution(c.segments);
        EXPECT_EQ(log.output(), c.warning);
        // An empty warning marks a value that is taken: 1024 expects 1024 vertices, while 1025
        // expects the earlier 40.
        const int expected = *c.warning ? 40 : c.segments;
        EXPECT_EQ(renderer().getStyle().circleResolution, expected);
        EXPECT_EQ(outlineVertices(), size_t(expected)) << "the outline follows the resolution in effect";
    }
    // The style outlives the test, so the resolution and the batch are put back for whatever runs
    // next.
    ofSetCircleResolution(20);
    renderer().clear();
}

TEST(SettingBounds, LineWidthOutsideItsRangeIsRefused) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        float width;
        const char* warning; // empty: taken
    } cases[] = {
        {16384, ""},
        {0.25f, ""},
        {16385, "[warning] ofSetLineWidth: line width 16385.000000 refused, it can be 16384 pixels at most\n"},
        {1e30f, "refused, it can be 16384 pixels at most"},
        {inf, "[warning] ofSetLineWidth: line width inf refused, it can be 16384 pixels at most\n"},
        {std::nanf(""), "[warning] ofSetLineWidth: line width nan refused, it must be positive\n"},
        {0, "[warning] ofSetLineWidth: line width 0.000000 refused, it must be positive\n"},
        {-2, "[warning] ofSetLineWidth: line width -2.000000 refused, it must be positive\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        ofSetLineWidth(3);
        LogCapture log;
        ofSetLineWidth(c.width);
        if (*c.warning) {
            // Searched for rather than compared whole, because the 1e30f row gives only the end of
            // its message and leaves out the long printed number.
            EXPECT_NE(log.output().find(c.warning), std::string::npos) << log.output();
            EXPECT_EQ(renderer().getStyle().lineWidth, 3);
        } else {
            EXPECT_EQ(log.output(), "");
            EXPECT_EQ(renderer().getStyle().lineWidth, c.width);
        }
    }
    ofSetLineWidth(1);
}
} // namespace
