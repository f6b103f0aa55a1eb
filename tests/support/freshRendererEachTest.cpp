// Linked into every test program: the process's one renderer is brought back to the state it was
// made in before each test, so that no test draws with what the one before it left behind (a
// background, a style, a count of draws), whether the tests run one a process or all in one; and
// the platform's tessellator is plugged in, as its window would, so that paths fill without one.
#include <gtest/gtest.h>

#include "ofAppRunner.h"
#include "ofGLRenderer.h"

namespace {
class FreshRendererEachTest : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        ofGetCurrentRenderer()->resetState();
        ofSetTessellator(ofGetPlatform().tessellator);
    }
};

// Before main: gtest_main's main runs the tests with the listeners appended by then.
const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshRendererEachTest);
    return true;
}();
} // namespace
