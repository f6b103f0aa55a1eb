// When the frame loop swaps a frame's picture: right after its draw (sequential), or once the next
// frame's update has run (overlapped), and never after something else reached the framebuffer.
// On a window of no platform that writes down what the loop asks of it, beside the app's calls.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "ofAppBaseWindow.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMainLoop.h"

namespace {

using Log = std::vector<std::string>;

class LoggingWindow : public ofAppBaseWindow {
  public:
    explicit LoggingWindow(Log& into, bool platformPaces = false) : log(into), paces(platformPaces) {}

    bool setup(const ofWindowSettings&) override { return true; }
    void close() override {}
    void flushDrawing() override { log.push_back("flush"); }
    void swapBuffers() override { log.push_back("swap"); }
    void pollEvents() override { ofNotifyKeyPressed('k'); } // a key arrives every frame
    bool shouldClose() const override { return false; }
    int getWidth() const override { return 64; }
    int getHeight() const override { return 64; }
    int getFramebufferWidth() const override { return 64; }
    int getFramebufferHeight() const override { return 64; }
    void setSize(int, int) override {}
    void setVerticalSync(bool) override {}
    bool isVerticalSync() const override { return false; }
    bool pacesFrames() const override { return paces; }
    void setFullscreen(bool) override {}
    bool isFullscreen() const override { return false; }

  private:
    Log& log;
    bool paces;
};

// Writes down its own calls; an update may clear the screen, as ofBackground does.
class LoggingApp : public ofBaseApp {
  public:
    explicit LoggingApp(Log& into) : log(into) {}
    void setup() override { log.push_back("setup"); }
    void update() override {
        log.push_back("update");
        if (!clearInUpdate) return;
        ofBackground(0);
        log.push_back("cleared");
    }
    void draw() override { log.push_back("draw"); }
    void keyPressed(int) override { log.push_back("key"); }

    bool clearInUpdate = false;

  private:
    Log& log;
};

Log appCalls(const Log& log) {
    Log calls;
    for (const std::string& entry : log) {
        if (entry != "swap" && entry != "flush") calls.push_back(entry);
    }
    return calls;
}

Log run(ofFrameOrder order, int frames, bool clearInUpdate = false) {
    Log log;
    LoggingWindow window(log);
    auto app = std::make_shared<LoggingApp>(log);
    app->clearInUpdate = clearInUpdate;
    ofMainLoop loop(window, app);
    loop.setFrameOrder(order);
    loop.setup();
    for (int i = 0; i < frames; ++i) loop.frame();
    return log;
}

TEST(FrameOrder, TheAppsCallsAreTheSameInEitherOrder) {
    const Log sequential = run(ofFrameOrder::sequential, 3), overlapped = run(ofFrameOrder::overlapped, 3);
    const Log calls = {"setup", "update", "draw", "key", "update", "draw", "key", "update", "draw", "key"};
    EXPECT_EQ(appCalls(sequential), calls);
    EXPECT_EQ(appCalls(overlapped), calls);
}

TEST(FrameOrder, OverlappedEachPictureIsFlushedWhenDrawnAndSwappedAfterTheNextUpdate) {
    EXPECT_EQ(run(ofFrameOrder::sequential, 2), (Log{"setup", "update", "draw", "swap", "key", "update", "draw", "swap",
                                                     "key"}));
    // The last frame's picture waits for a next frame that does not come.
    EXPECT_EQ(run(ofFrameOrder::overlapped, 3),
              (Log{"setup", "update", "draw", "flush", "key", "update", "swap", "draw", "flush", "key", "update", "swap",
                   "draw", "flush", "key"}));
}

TEST(FrameOrder, AnUpdateThatClearsSwapsTheWaitingPictureFirstAndOnlyOnce) {
    EXPECT_EQ(run(ofFrameOrder::overlapped, 2, true),
              (Log{"setup", "update", "cleared", "draw", "flush", "key", "update", "swap", "cleared", "draw", "flush",
                   "key"}));
}

TEST(FrameOrder, ReadingBackOrABufferedMeshAlsoSwapsItFirst) {
    Log log;
    LoggingWindow window(log);
    ofMainLoop loop(window, std::make_shared<ofBaseApp>());
    loop.setup();
    loop.frame();
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    log.clear();
    renderer.readPixels();
    renderer.readPixels();
    EXPECT_EQ(log, Log{"swap"});

    loop.frame();
    log.clear();
    const std::vector<ofVec3f> vertices(ofBatchedMeshVertices + 1);
    const std::vector<ofIndexType> indices;
    ofMeshBuffer mesh;
    mesh.id = 1;
    mesh.vertices = &vertices;
    mesh.indices = &indices;
    renderer.drawMesh(mesh, OF_MESH_POINTS);
    EXPECT_EQ(log, Log{"swap"});
    renderer.releaseMeshBuffers(mesh.id);
}

TEST(FrameOrder, ChangingTheOrderSwapsAWaitingPicture) {
    Log log;
    LoggingWindow window(log);
    ofMainLoop loop(window, std::make_shared<ofBaseApp>());
    loop.setup();
    loop.frame();
    log.clear();
    loop.setFrameOrder(ofFrameOrder::sequential);
    EXPECT_EQ(log, Log{"swap"});
    loop.frame();
    EXPECT_EQ(log, (Log{"swap", "swap"})) << "and from then on each frame swaps its own";
}

TEST(FrameOrder, OverlappedOnTheDesktopSequentialWhereThePlatformShowsTheFrameItself) {
    Log log;
    LoggingWindow desktop(log), browser(log, true);
    EXPECT_EQ(ofMainLoop(desktop, std::make_shared<ofBaseApp>()).getFrameOrder(), ofFrameOrder::overlapped);
    EXPECT_EQ(ofMainLoop(browser, std::make_shared<ofBaseApp>()).getFrameOrder(), ofFrameOrder::sequential);
}

TEST(FrameOrder, APictureLeftWaitingByAnEndedLoopIsNotSwappedByLaterDrawing) {
    Log log;
    LoggingWindow window(log);
    {
        ofMainLoop loop(window, std::make_shared<ofBaseApp>());
        loop.setup();
        loop.frame();
    }
    log.clear();
    ofGetCurrentRenderer()->clear(); // would reach the ended loop
    EXPECT_EQ(log, Log{});
}
} // namespace
