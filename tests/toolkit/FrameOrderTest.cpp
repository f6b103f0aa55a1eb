// When the frame loop swaps a frame's picture: right after its draw (sequential), or once the next
// frame's update has run and the next draw first reaches the framebuffer (overlapped), and never
// after anything else reached it. On a window of no platform and a backend that write down what
// they are asked, beside the app's calls, in one log.
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "NoPlatformWindow.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMainLoop.h"

namespace {

using Log = std::vector<std::string>;

class LoggingWindow : public NoPlatformWindow {
  public:
    explicit LoggingWindow(Log& into, bool platformPaces = false) : log(into), paces(platformPaces) {}

    void flushDrawing() override { log.push_back("flush"); }
    void swapBuffers() override { log.push_back("swap"); }
    void pollEvents() override { ofNotifyKeyPressed('k'); } // a key arrives every frame
    bool pacesFrames() const override { return paces; }

  private:
    Log& log;
    bool paces;
};

// What reaches the framebuffer; the renderer draws here for the life of the object.
class LoggingBackend : public ofRenderBackend {
  public:
    explicit LoggingBackend(Log& into) : log(into) { ofGetCurrentRenderer()->useBackend(this); }
    ~LoggingBackend() override { ofGetCurrentRenderer()->useBackend(nullptr); }

    bool attach(const ofShaderSources&) override { return true; }
    void detach() override {}
    bool hasContext() const override { return true; }
    ofShaderSources getToolkitSources() const override { return {}; }
    void setViewport(int, int, int, int) override {}
    void clear(const ofColor& background) override { log.push_back("clear " + std::to_string(background.r)); }
    bool submit(const ofDrawList&, const ofDrawState&) override {
        log.push_back("submit");
        return true;
    }
    bool drawMesh(const ofMeshDraw&) override {
        log.push_back("mesh");
        return true;
    }
    void releaseMesh(uint64_t) override {}
    ofMeshBufferInfo getMeshBufferInfo(uint64_t) const override { return {}; }
    void finish() override {}
    ofFramePixels readPixels() override {
        log.push_back("read");
        return {};
    }

  private:
    Log& log;
};

// Draws a circle a frame; its update may clear the screen, as ofBackground does, or read it back.
class LoggingApp : public ofBaseApp {
  public:
    enum class InUpdate { nothing, clear, readBack };

    LoggingApp(Log& into, InUpdate what) : log(into), inUpdate(what) {}
    void setup() override { log.push_back("setup"); }
    void update() override {
        log.push_back("update");
        if (inUpdate == InUpdate::clear) ofBackground(9);
        if (inUpdate == InUpdate::readBack) ofGetCurrentRenderer()->readPixels();
    }
    void draw() override {
        log.push_back("draw");
        ofCircle(10, 10, 5);
    }
    void keyPressed(int) override { log.push_back("key"); }

  private:
    Log& log;
    InUpdate inUpdate;
};

struct Script {
    ofFrameOrder order;
    int frames;
    LoggingApp::InUpdate inUpdate = LoggingApp::InUpdate::nothing;
};

Log run(const Script& r) {
    Log log;
    LoggingWindow window(log);
    LoggingBackend backend(log);
    auto app = std::make_shared<LoggingApp>(log, r.inUpdate);
    ofMainLoop loop(window, app);
    loop.setFrameOrder(r.order);
    loop.setup();
    for (int i = 0; i < r.frames; ++i) loop.frame();
    ofGetCurrentRenderer()->setBackgroundColor({0, 0, 0, 255});
    return log;
}

Log appCalls(const Log& log) {
    Log calls;
    for (const std::string& entry : log) {
        if (entry == "setup" || entry == "update" || entry == "draw" || entry == "key") calls.push_back(entry);
    }
    return calls;
}

TEST(FrameOrder, TheAppsCallsAreTheSameInEitherOrder) {
    const Log calls = {"setup", "update", "draw", "key", "update", "draw", "key", "update", "draw", "key"};
    EXPECT_EQ(appCalls(run({ofFrameOrder::sequential, 3})), calls);
    EXPECT_EQ(appCalls(run({ofFrameOrder::overlapped, 3})), calls);
}

TEST(FrameOrder, WhenEachPictureIsSwapped) {
    using In = LoggingApp::InUpdate;
    const struct {
        const char* what;
        Script script;
        Log frames; // after setup
    } cases[] = {
        {"sequential: each frame swaps its own picture",
         {ofFrameOrder::sequential, 2},
         {"update", "clear 0", "draw", "submit", "swap", "key", "update", "clear 0", "draw", "submit", "swap", "key"}},
        // The second frame's draw fills its batch before the first picture is swapped; the last
        // picture waits for a frame that does not come.
        {"overlapped: flushed when drawn, swapped when the next draw first reaches the framebuffer",
         {ofFrameOrder::overlapped, 3},
         {"update", "clear 0", "draw", "submit", "flush", "key",  "update",  "draw",   "swap",  "clear 0",
          "submit", "flush",   "key",  "update", "draw",  "swap", "clear 0", "submit", "flush", "key"}},
        {"an update that clears lands on no picture, and the clear that counts is the frame's own",
         {ofFrameOrder::overlapped, 2, In::clear},
         {"update", "clear 9", "clear 9", "draw", "submit", "flush", "key", "update", "draw", "swap", "clear 9",
          "submit", "flush", "key"}},
        {"an update that reads back reads what the old order read, after the swap",
         {ofFrameOrder::overlapped, 2, In::readBack},
         {"update", "read", "clear 0", "draw", "submit", "flush", "key", "update", "swap", "read", "clear 0", "draw",
          "submit", "flush", "key"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Log expected = {"clear 0", "setup"};
        expected.insert(expected.end(), c.frames.begin(), c.frames.end());
        EXPECT_EQ(run(c.script), expected);
    }
}

TEST(FrameOrder, ABufferedMeshOrAFinishSwapsTheWaitingPictureFirst) {
    Log log;
    LoggingWindow window(log);
    LoggingBackend backend(log);
    ofMainLoop loop(window, std::make_shared<ofBaseApp>());
    loop.setup();
    loop.frame();
    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    log.clear();
    const std::vector<ofVec3f> vertices(ofBatchedMeshVertices + 1);
    const std::vector<ofIndexType> indices;
    ofMeshBuffer mesh;
    mesh.id = 1;
    mesh.vertices = &vertices;
    mesh.indices = &indices;
    renderer.drawMesh(mesh, OF_MESH_POINTS);
    renderer.drawMesh(mesh, OF_MESH_POINTS);
    EXPECT_EQ(log, (Log{"swap", "mesh", "mesh"}));

    loop.update();
    loop.draw(); // an empty frame: its clear still comes, after the swap
    loop.present();
    log.clear();
    renderer.clear();
    renderer.finish();
    EXPECT_EQ(log, (Log{"swap", "clear 0"}));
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
    LoggingBackend backend(log);
    {
        ofMainLoop loop(window, std::make_shared<ofBaseApp>());
        loop.setup();
        loop.frame();
    }
    log.clear();
    ofGetCurrentRenderer()->clear(); // would reach the ended loop
    EXPECT_EQ(log, Log{"clear 0"});
}

// On X each read of a window's size is a round trip to the server: a frame reads them all at its
// start, and a deferred swap has the window check its size once more, and nothing else asks.
TEST(FrameOrder, AFrameReadsTheWindowsSizesAtItsStartOnly) {
    class CountingWindow : public NoPlatformWindow {
      public:
        ofWindowSize beginFrame() override {
            ++begun;
            return {64, 64, 64, 64};
        }
        int getWidth() const override { return ++reads, 64; }
        int getHeight() const override { return ++reads, 64; }
        int getFramebufferWidth() const override { return ++reads, 64; }
        int getFramebufferHeight() const override { return ++reads, 64; }
        int begun = 0;
        mutable int reads = 0;
    };
    const struct {
        ofFrameOrder order;
        int begunPerFrame;
    } cases[] = {{ofFrameOrder::sequential, 1}, {ofFrameOrder::overlapped, 2}};
    for (const auto& c : cases) {
        CountingWindow window;
        Log log;
        LoggingBackend backend(log);
        ofMainLoop loop(window, std::make_shared<ofBaseApp>());
        loop.setFrameOrder(c.order);
        loop.setup();
        loop.frame(); // overlapped, the first frame has no picture to swap
        window.begun = window.reads = 0;
        for (int i = 0; i < 3; ++i) loop.frame();
        EXPECT_EQ(window.begun, 3 * c.begunPerFrame);
        EXPECT_EQ(window.reads, 0);
    }
}
} // namespace
