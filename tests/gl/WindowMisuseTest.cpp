// The window and the runner called as no program should call them: sizes no context can draw,
// a second window, no app. Each is refused or bounded with a line in the log, and the program goes
// on with what it has. The calls that start a program run in fresh processes of their own.
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

#include "AppDriver.h"
#include "LogCapture.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofGraphics.h"

namespace {

// Ends the loop after a number of frames, saying at which window size they were drawn.
class FramesApp : public ofBaseApp {
  public:
    explicit FramesApp(int n) : left(n) {}
    void draw() override {
        if (--left > 0) return;
        std::fprintf(stderr, "frames drawn at %dx%d\n", ofGetWidth(), ofGetHeight());
        ofExit();
    }

  private:
    int left;
};

[[noreturn]] void runFramesOf(std::shared_ptr<ofBaseApp> app) { std::exit(ofRunApp(std::move(app))); }
[[noreturn]] void runFrames(int n) { runFramesOf(std::make_shared<FramesApp>(n)); }

// A program's main: its window at this size, then two frames.
[[noreturn]] void openAndDraw(int width, int height) {
    ofSetupOpenGL(width, height, OF_WINDOW);
    runFrames(2);
}

// The rest of a main that gave ofRunApp no app: what that returned, then two frames of an app in
// the window that stayed.
[[noreturn]] void drawAfterNoApp(int status) {
    std::fprintf(stderr, "ofRunApp gave %d\n", status);
    runFrames(2);
}

// An app that runs another app from its setup, and says what that gave.
class NestingApp : public FramesApp {
  public:
    NestingApp() : FramesApp(2) {}
    void setup() override { std::fprintf(stderr, "the inner ofRunApp gave %d\n", ofRunApp(new FramesApp(2))); }
};

TEST(WindowMisuseDeathTest, EachProgramIsRefusedOrBoundedWithAMessageAndNeverCrashes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe"); // a fresh process, not a fork of one holding a window
    const struct {
        const char* name;
        void (*program)(); // main, with every log line on the error stream
        int status;
        const char* output;
    } cases[] = {
        {"a side below one pixel", [] { openAndDraw(-1, -1); }, 1,
         "error \\] ofCreateWindow: a -1x-1 window refused, a window is at least 1x1\n"
         ".*fatal \\] ofSetupOpenGL: could not open a -1x-1 window"},
        {"no height", [] { openAndDraw(640, 0); }, 1, "ofCreateWindow: a 640x0 window refused"},
        // Beyond what the context draws and beyond what X takes: the window the context holds (a few
        // thousand pixels a side, below what was asked; the size in the warning is the window's, as
        // the test of setSize below shows).
        {"a hundred thousand pixels a side", [] { openAndDraw(100000, 100000); }, 0,
         "warning\\] ofAppGLFWWindow: a 100000x100000 window is more than this context can draw, made "
         "[0-9]+x[0-9]+\n.*frames drawn at [0-9]{4,5}x[0-9]{4,5}\n"},
        {"X's largest window", [] { openAndDraw(32767, 32767); }, 0,
         "a 32767x32767 window is more than this context can draw, made [0-9]+x[0-9]+\n"
         ".*frames drawn at [0-9]{4,5}x[0-9]{4,5}\n"},
        {"the window made twice",
         [] {
             ofSetupOpenGL(320, 240, OF_WINDOW);
             openAndDraw(640, 480);
         },
         0,
         "warning\\] ofCreateWindow: the program's window is open already and stays; no 640x480 one is made\n"
         ".*frames drawn at 320x240\n"},
        {"no app",
         [] {
             ofSetupOpenGL(320, 240, OF_WINDOW);
             drawAfterNoApp(ofRunApp(static_cast<ofBaseApp*>(nullptr)));
         },
         0, "fatal \\] ofRunApp: no app to run\nofRunApp gave 1\nframes drawn at 320x240\n"},
        {"ofRunApp from inside a running app",
         [] {
             ofSetupOpenGL(320, 240, OF_WINDOW);
             runFramesOf(std::make_shared<NestingApp>());
         },
         0,
         "error \\] ofRunApp: an app is running already; this one is not run and goes now\n"
         "the inner ofRunApp gave 1\nframes drawn at 320x240\n"},
        {"no shared app",
         [] {
             ofSetupOpenGL(320, 240, OF_WINDOW);
             drawAfterNoApp(ofRunApp(std::shared_ptr<ofBaseApp>()));
         },
         0, "fatal \\] ofRunApp: no app to run\nofRunApp gave 1\nframes drawn at 320x240\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(
            {
                ofSetLogStreams(stderr, stderr);
                c.program();
            },
            ::testing::ExitedWithCode(c.status), c.output);
    }
}

// Steps frames until the window has the size asked for: X answers between frames.
template <class App> void waitForSize(AppDriver<App>& driver, int width, int height) {
    for (int i = 0; i < 100 && (ofGetWidth() != width || ofGetHeight() != height); ++i) driver.frame();
    ASSERT_EQ(ofGetWidth(), width);
    ASSERT_EQ(ofGetHeight(), height);
}

TEST(WindowMisuse, SizesTheWindowCannotTakeAreRefusedOrBounded) {
    AppDriver<ofBaseApp> driver;
    ofAppBaseWindow& window = testWindow();
    const struct {
        int width, height;
        const char* warning;
    } refused[] = {
        {-1, -1, "[warning] ofAppGLFWWindow: size -1x-1 refused, a window is at least 1x1\n"},
        {0, 500, "[warning] ofAppGLFWWindow: size 0x500 refused, a window is at least 1x1\n"},
        {640, -7, "[warning] ofAppGLFWWindow: size 640x-7 refused, a window is at least 1x1\n"},
    };
    for (const auto& c : refused) {
        SCOPED_TRACE(c.warning);
        LogCapture log;
        window.setSize(c.width, c.height);
        driver.frames(2);
        EXPECT_EQ(log.output(), c.warning);
        EXPECT_EQ(ofGetWidth(), 1280);
        EXPECT_EQ(ofGetHeight(), 720);
    }

    // Larger than the context draws: as large as it does, and frames go on at that size.
    LogCapture log;
    window.setSize(100000, 100000);
    int width = 0, height = 0;
    ASSERT_EQ(
        std::sscanf(log.output().c_str(),
                    "[warning] ofAppGLFWWindow: size 100000x100000 is more than this context can draw, made %dx%d",
                    &width, &height),
        2)
        << log.output();
    EXPECT_GE(width, 1280);
    EXPECT_LT(width, 100000);
    waitForSize(driver, width, height);
    EXPECT_EQ(window.getFramebufferWidth(), width);
    window.setSize(1280, 720);
    waitForSize(driver, 1280, 720);
}

// Remembers the window's size as the last frame drew at it.
class SizeRecorder : public ofBaseApp {
  public:
    void draw() override {
        width = ofGetWidth();
        height = ofGetHeight();
    }
    int width = 0, height = 0;
};

// Another client, xdotool, makes the test window as large as X allows; done when it returns.
void resizeByAnotherClient() {
    const std::string resize = "xdotool search --all --pid " + std::to_string(getpid()) +
                               " --name '^sandbox tests$' windowsize %@ 32767 32767";
    // xdotool walks every window on the display and exits on one that another test's process closes
    // meanwhile, so it may take another try.
    int tries = 0;
    while (std::system(resize.c_str()) != 0) ASSERT_LT(++tries, 20) << resize;
}

// Another client resizes the window beyond what the context draws, between two frames, before the
// window has heard of it from its events: the next frame already draws within bounds (a driver
// given that frame at that size crashes), and the warning comes once.
TEST(WindowMisuse, AResizeByAnotherClientIsTakenBackBeforeTheNextFrameDraws) {
    AppDriver<SizeRecorder> driver;
    driver.frames(2);
    ASSERT_EQ(driver.app->width, 1280);
    LogCapture log;
    resizeByAnotherClient();
    driver.frame();
    EXPECT_GE(driver.app->width, 1280);
    EXPECT_LT(driver.app->width, 32767);
    EXPECT_LT(driver.app->height, 32767);
    driver.frames(5);
    EXPECT_EQ(log.count("[warning] ofAppGLFWWindow: resized to 32767x32767, more than the screens show, back to "), 1)
        << log.output();

    // Within bounds, every size is the window's again.
    testWindow().setSize(1280, 720);
    waitForSize(driver, 1280, 720);
}

// Whenever another client's resize lands, the driver draws into a drawable only this program
// sizes. Here it lands at the worst moment: after a swap, once the window has last looked at its
// size, before the driver reads the drawable's at the next draw. That draw is whole, at the size
// the frame began with, and the frames after it within bounds. Drawn into GLFW's window itself,
// llvmpipe's rasteriser crashed there.
TEST(WindowMisuse, AResizeByAnotherClientBeforeTheDriverReadsTheSizeNeverReachesIt) {
    AppDriver<ofBaseApp> driver;
    driver.loop.setFrameOrder(ofFrameOrder::sequential); // each frame swapped at its end
    driver.frames(2);
    LogCapture log;
    resizeByAnotherClient();
    ofFill();
    ofSetHexColor(0x00FF00);
    ofCircle(640, 360, 50);
    const ofFramePixels resized = ofGetCurrentRenderer()->readPixels();
    EXPECT_EQ(resized.width, 1280);
    EXPECT_EQ(resized.height, 720);
    EXPECT_EQ(resized.at(640, 360), ofColor(0, 255, 0));
    driver.frame();
    EXPECT_GE(testWindow().getFramebufferWidth(), 1280);
    EXPECT_LT(testWindow().getFramebufferWidth(), 32767);
    EXPECT_LT(testWindow().getFramebufferHeight(), 32767);
    EXPECT_EQ(log.count("[warning] ofAppGLFWWindow: resized to 32767x32767, more than the screens show, back to "), 1)
        << log.output();

    testWindow().setSize(1280, 720);
    waitForSize(driver, 1280, 720);
}

TEST(WindowMisuse, ASecondWindowKeepsTheFirst) {
    ofAppBaseWindow* first = &testWindow();
    ofWindowSettings settings;
    settings.width = 640;
    settings.height = 480;
    settings.visible = false;
    LogCapture log;
    EXPECT_TRUE(ofCreateWindow(settings));
    EXPECT_EQ(ofGetWindow(), first);
    EXPECT_EQ(log.output(),
              "[warning] ofCreateWindow: the program's window is open already and stays; no 640x480 one is made\n");
    EXPECT_EQ(ofGetWidth(), 1280);
}
} // namespace
