// The renderer through the OpenGL backend in the test window: pixels read back, and the program
// every draw goes through, built, broken and built again. Its drawing logic is tested without a
// display, in tests/toolkit/RendererBatchTest.cpp.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "AppDriver.h"
#include "LogCapture.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"

namespace {

ofGLRenderer& renderer() { return *ofGetCurrentRenderer(); }

const ofColor kBlack{0, 0, 0};

// Frames drawn into the test window on black and read back before the swap. Each test starts
// filled, whatever fill mode an earlier test in this program left.
class RendererPixels : public ::testing::Test {
  protected:
    void SetUp() override {
        testWindow();
        ofFill();
    }
    static ofFramePixels draw(const std::function<void()>& drawing) {
        renderer().setBackgroundColor({0, 0, 0});
        renderer().beginFrame(1280, 720, 1280, 720);
        drawing();
        return renderer().readPixels();
    }
};

// The renderer draws a filled circle as the regular polygon of the circle resolution: at four
// segments a diamond with corners on the axes, which a disc of the same radius is not.
TEST_F(RendererPixels, AFilledCircleIsThePolygonOfTheCircleResolution) {
    const ofColor white{255, 255, 255};
    const ofFramePixels diamond = draw([] {
        ofSetCircleResolution(4);
        ofSetColor(255, 255, 255);
        ofCircle(640, 360, 100);
    });
    EXPECT_EQ(diamond.at(640 + 95, 360), white) << "near a corner";
    EXPECT_EQ(diamond.at(640, 360 - 95), white);
    EXPECT_EQ(diamond.at(640 + 45, 360 + 45), white) << "on the way along a side";
    EXPECT_EQ(diamond.at(640 + 60, 360 + 60), kBlack) << "inside the disc, outside the diamond";
    EXPECT_EQ(diamond.at(640 - 102, 360), kBlack);

    // Turned by 45 degrees the corners move onto the diagonals.
    const ofFramePixels turned = draw([] {
        ofSetCircleResolution(4);
        ofSetColor(255, 255, 255);
        ofTranslate(640, 360);
        ofRotate(45);
        ofCircle(0, 0, 100);
    });
    EXPECT_EQ(turned.at(640 + 66, 360 + 66), white);
    EXPECT_EQ(turned.at(640 + 95, 360), kBlack);

    // At a hundred segments the rim is within a pixel of the circle all the way round.
    const ofFramePixels round = draw([] {
        ofSetCircleResolution(100);
        ofSetColor(255, 255, 255);
        ofCircle(640, 360, 100);
    });
    for (int degrees = 0; degrees < 360; degrees += 7) {
        SCOPED_TRACE(degrees);
        const double a = degrees * M_PI / 180;
        EXPECT_EQ(round.at(int(std::lround(640 + 98 * std::cos(a))), int(std::lround(360 + 98 * std::sin(a)))), white);
        EXPECT_EQ(round.at(int(std::lround(640 + 102 * std::cos(a))), int(std::lround(360 + 102 * std::sin(a)))),
                  kBlack);
    }
}

const char* kSyntaxError = "#version 120\nvoid main() { gl_Position = ; }\n";
const char* kNoMain = "#version 120\nvoid helper() {}\n"; // compiles, cannot link

// The test window's renderer, its context taken away and given back built from other sources.
// Whatever a test does, the toolkit's own program is back afterwards for the tests that follow.
class RendererProgram : public RendererPixels {
  protected:
    void TearDown() override {
        renderer().detachContext();
        renderer().setShaderSources(toolkitSources);
        ASSERT_TRUE(renderer().attachContext());
    }

    // A filled circle through the program; the corner of its bounding square stays background
    // only when the program cuts the quad to the circle.
    static ofFramePixels drawCircle() {
        return draw([] {
            ofFill();
            ofSetColor(255, 255, 255);
            ofSetCircleResolution(100);
            ofCircle(640, 360, 50);
        });
    }

    const ofShaderSources toolkitSources = ofGetPlatform().createBackend()->getToolkitSources();
};

struct BrokenCase {
    const char* name;
    bool vertexStage; // which stage gets the broken source
    const char* source;
    const char* line; // the start of the fatal line
};

TEST_F(RendererProgram, AProgramThatDoesNotBuildIsFatalAndTheRendererDrawsNothing) {
    const BrokenCase cases[] = {
        {"vertex stage", true, kSyntaxError, "[ fatal ] ofGLRenderer: the vertex shader does not compile: "},
        {"fragment stage", false, kSyntaxError, "[ fatal ] ofGLRenderer: the fragment shader does not compile: "},
        {"link", false, kNoMain, "[ fatal ] ofGLRenderer: the shader program does not link: "},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.name);
        renderer().detachContext();
        ofShaderSources sources = toolkitSources;
        (c.vertexStage ? sources.vertex : sources.fragment) = c.source;
        renderer().setShaderSources(sources);
        LogCapture log;
        EXPECT_FALSE(renderer().attachContext());
        const std::string errors = log.errors();
        const size_t at = errors.find(c.line);
        ASSERT_NE(at, std::string::npos) << errors;
        const std::string glSays = errors.substr(at + std::string(c.line).size());
        EXPECT_NE(glSays.find_first_not_of(" \n"), std::string::npos) << "GL's own log follows the stage";
        EXPECT_EQ(log.count("[ fatal ]"), 1) << "one failure, one line: " << errors;

        // It does not go on as if all were well: nothing reaches GL, nothing can be read back.
        EXPECT_FALSE(renderer().hasContext());
        const int submits = renderer().getSubmitCount();
        const ofFramePixels pixels = drawCircle();
        EXPECT_EQ(renderer().getSubmitCount(), submits);
        EXPECT_EQ(pixels.width, 0);
    }
}

// The window detaches and attaches again when its context goes and comes; the program is freed
// with the context, so the next one must be built afresh, and circles stay circles.
TEST_F(RendererProgram, AContextThatComesBackDrawsRoundCirclesAgain) {
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        renderer().detachContext();
        EXPECT_FALSE(renderer().hasContext());
        ASSERT_TRUE(renderer().attachContext());
        const ofFramePixels pixels = drawCircle();
        EXPECT_EQ(pixels.at(640, 360), ofColor(255, 255, 255));
        EXPECT_EQ(pixels.at(640 + 45, 360 + 45), ofColor(0, 0, 0)) << "a circle, not its bounding square";
    }
}

// Stands for any app: says so if it ever gets to draw, then ends the loop.
class FirstFrameApp : public ofBaseApp {
  public:
    void draw() override {
        std::fprintf(stderr, "a frame was drawn\n");
        ofExit();
    }
};

// A program whose renderer cannot build its shaders gets no window, and its app never a frame.
// ofSetupOpenGL exits 1 on that refusal; here main opens its window with ofCreateWindow, hidden
// so that nothing shows while other tests look at the screen, and returns ofRunApp's status.
TEST(RendererProgramDeathTest, ABrokenProgramRefusesTheWindowAndTheAppNeverGetsAFrame) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of one holding a window
    EXPECT_EXIT(
        {
            ofShaderSources broken = ofGetPlatform().createBackend()->getToolkitSources();
            broken.fragment = kSyntaxError;
            renderer().setShaderSources(broken);
            ofWindowSettings settings;
            settings.width = 1280;
            settings.height = 720;
            settings.visible = false;
            std::fprintf(stderr, "window %s\n", ofCreateWindow(settings) ? "opened" : "refused");
            std::exit(ofRunApp(std::make_shared<FirstFrameApp>()));
        },
        ::testing::ExitedWithCode(1),
        "fatal \\] ofGLRenderer: the fragment shader does not compile: .+window refused.+fatal \\] ofRunApp: no "
        "window");
}

// The runner attaches the renderer to each window's context and detaches it before the window
// goes: once the loop is over nothing draws into a closed context, and the next window draws again.
TEST(RendererProgramDeathTest, TheRendererIsAttachedWhileTheRunnersWindowIsOpen) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            ofWindowSettings settings;
            settings.width = 320;
            settings.height = 240;
            settings.visible = false;
            for (int round = 0; round < 2; ++round) {
                if (renderer().hasContext()) std::exit(2);
                if (!ofCreateWindow(settings) || !renderer().hasContext()) std::exit(3);
                ofRunApp(std::make_shared<FirstFrameApp>());
                if (ofGetWindow() || renderer().hasContext()) std::exit(4);
            }
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "a frame was drawn\n(.|\n)*a frame was drawn\n");
}
} // namespace
