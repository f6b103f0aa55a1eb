// When the frame loop swaps a frame's picture: right after its draw (sequential), or once the next
// frame's update has run and the next draw first reaches the framebuffer (overlapped), and never
// after anything else reached it; and, frame by frame, which of the two the presenter picks
// (overlappedWhenLate). On a window of no platform and a backend that write down what they are
// asked, beside the app's calls, in one log.
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "ofAppNullWindow.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMainLoop.h"
#include "ofPresenter.h"

namespace {

using Log = std::vector<std::string>;

class LoggingWindow : public ofAppNullWindow {
  public:
    explicit LoggingWindow(Log& into, bool platformPaces = false) : log(into), paces(platformPaces) {}

    void flushDrawing() override { log.push_back("flush"); }
    void swapBuffers() override {
        log.push_back("swap");
        if (whileSwapping) whileSwapping();
    }
    void pollEvents() override { ofNotifyKeyPressed('k'); } // a key arrives every frame
    bool pacesFrames() const override { return paces; }
    ofWindowSize beginFrame() override {
        if (--closesAtBeginFrame == 0) close(); // as when another client destroyed the window
        return ofAppNullWindow::beginFrame();
    }

    std::function<void()> whileSwapping; // a test's clock goes on here
    int closesAtBeginFrame = 0;          // the how-manieth size read from now finds it gone, as X's round trip does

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
    void finish() override {
        log.push_back("finish");
        if (whileFinishing) whileFinishing();
    }
    ofFramePixels readPixels() override {
        log.push_back("read");
        return {};
    }

    std::function<void()> whileFinishing; // a test's clock goes on here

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

TEST(FrameOrder, TheAppsCallsAreTheSameInEveryOrder) {
    const Log calls = {"setup", "update", "draw", "key", "update", "draw", "key", "update", "draw", "key"};
    for (const ofFrameOrder order :
         {ofFrameOrder::sequential, ofFrameOrder::overlapped, ofFrameOrder::overlappedWhenLate}) {
        SCOPED_TRACE(int(order));
        EXPECT_EQ(appCalls(run({order, 3})), calls);
    }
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
        // picture waits for a frame that does not come, and the loop's end lets it finish.
        {"overlapped: flushed when drawn, swapped when the next draw first reaches the framebuffer",
         {ofFrameOrder::overlapped, 3},
         {"update", "clear 0", "draw",   "submit", "flush", "key",     "update", "draw",  "swap", "clear 0", "submit",
          "flush",  "key",     "update", "draw",   "swap",  "clear 0", "submit", "flush", "key",  "finish"}},
        {"an update that clears lands on no picture, and the clear that counts is the frame's own",
         {ofFrameOrder::overlapped, 2, In::clear},
         {"update", "clear 9", "clear 9", "draw", "submit", "flush", "key", "update", "draw", "swap", "clear 9",
          "submit", "flush", "key", "finish"}},
        {"an update that reads back reads what the old order read, after the swap",
         {ofFrameOrder::overlapped, 2, In::readBack},
         {"update", "read", "clear 0", "draw", "submit", "flush", "key", "update", "swap", "read", "clear 0", "draw",
          "submit", "flush", "key", "finish"}},
        // Without vertical sync nothing holds the frames to a beat: the next is due at once.
        {"overlapped when late, with no beat to keep: every frame runs late",
         {ofFrameOrder::overlappedWhenLate, 2},
         {"update", "clear 0", "draw", "submit", "flush", "key", "update", "draw", "swap", "clear 0", "submit", "flush",
          "key", "finish"}},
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
    EXPECT_EQ(log, (Log{"swap", "clear 0", "finish"}));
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

TEST(FrameOrder, OverlappedWhenLateOnTheDesktopSequentialWhereThePlatformShowsTheFrameItself) {
    Log log;
    LoggingWindow desktop(log), browser(log, true);
    EXPECT_EQ(ofMainLoop(desktop, std::make_shared<ofBaseApp>()).getFrameOrder(), ofFrameOrder::overlappedWhenLate);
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
        log.clear();
    }
    EXPECT_EQ(log, Log{"finish"}) << "the device finishes the picture before the window can go, unshown";
    log.clear();
    ofGetCurrentRenderer()->clear(); // would reach the ended loop
    EXPECT_EQ(log, Log{"clear 0"});
}

// A window that another client destroyed under a frame: the driver would make its buffers again at
// the next viewport or clear, while the device may still draw a picture into them. What the frame
// drew before that was found is not shown, and the device is let finish it at the loop's end.
TEST(FrameOrder, AWindowFoundGoneGetsNoMoreDrawingAndWhatWasDrawnIsOnlyLetFinish) {
    enum Found { beforeTheFrame, atTheFramesStart, atTheDeferredSwap };
    const struct {
        ofFrameOrder order;
        Found found;
        Log afterClosing;
    } cases[] = {
        {ofFrameOrder::sequential, beforeTheFrame, {"update", "key", "finish"}},
        {ofFrameOrder::sequential, atTheFramesStart, {"update", "key", "finish"}},
        {ofFrameOrder::overlapped, beforeTheFrame, {"update", "key", "finish"}},
        {ofFrameOrder::overlapped, atTheFramesStart, {"update", "key", "finish"}},
        {ofFrameOrder::overlappedWhenLate, atTheFramesStart, {"update", "key", "finish"}}, // no beat: it waited
        // The swap's own check of the window's size finds it gone; the frame has begun drawing.
        {ofFrameOrder::overlapped, atTheDeferredSwap, {"update", "draw", "swap", "clear 0", "submit", "key", "finish"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "order " << int(c.order) << ", found " << int(c.found));
        Log log;
        LoggingWindow window(log);
        LoggingBackend backend(log);
        {
            ofMainLoop loop(window, std::make_shared<LoggingApp>(log, LoggingApp::InUpdate::nothing));
            loop.setFrameOrder(c.order);
            loop.setup();
            loop.frame();
            if (c.found == beforeTheFrame) window.close();
            window.closesAtBeginFrame = c.found == atTheFramesStart ? 1 : c.found == atTheDeferredSwap ? 2 : 0;
            log.clear();
            loop.frame();
        }
        EXPECT_EQ(log, c.afterClosing);
    }
}

// On X each read of a window's size is a round trip to the server: a frame reads them all at its
// start, and a deferred swap has the window check its size once more, and nothing else asks.
TEST(FrameOrder, AFrameReadsTheWindowsSizesAtItsStartOnly) {
    class CountingWindow : public ofAppNullWindow {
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
// overlappedWhenLate a frame at a time, on a clock of the test's: a picture's making is the
// device's finish, and a swap may wait for the display's blank as well.
class PresentWhenLate : public ::testing::Test {
  protected:
    PresentWhenLate() {
        backend.whileFinishing = [this] { now += makingMs / 1000; };
        window.whileSwapping = [this] { now += blankWaitMs / 1000; };
    }

    // One frame's present, slackMs before the next frame is due: "at once" (the device finished
    // it, then the swap) or "waits" (handed to the device, unshown).
    std::string present(double slackMs) {
        log.clear();
        presenter.present(now + slackMs / 1000);
        const std::string did = log == Log{"finish", "swap"}                           ? "at once"
                                : log == Log{"flush"} && presenter.hasWaitingPicture() ? "waits"
                                                                                       : "?";
        presenter.showWaiting(); // as the next frame's draw does
        now += 0.010;            // the next frame's update and draw
        return did;
    }

    Log log;
    LoggingWindow window{log};
    LoggingBackend backend{log};
    double now = 100, makingMs = 0, blankWaitMs = 0;
    ofPresenter presenter{window, ofFrameOrder::overlappedWhenLate, [this] { return now; }};
};

TEST_F(PresentWhenLate, APictureIsShownAtOnceWhereTheLastOnesWouldBeMadeBeforeTheNextFrameIsDue) {
    const struct {
        const char* what;
        double slackMs, makingMs;
        const char* did;
    } frames[] = {
        {"nothing measured yet: at once, and measured", 10, 2, "at once"},
        {"2 ms fit into 3", 3, 2, "at once"},
        {"not into 1.5", 1.5, 2, "waits"},
        {"a frame already late waits, however cheap its picture", -4, 0.1, "waits"},
        {"and so does one exactly due", 0, 0, "waits"},
        {"a picture the machine held up", 3, 20, "at once"},
        {"says little about the next: the median of the last five counts", 3, 2, "at once"},
        {"slower pictures", 10, 6, "at once"},
        {"slower again", 10, 6, "at once"},
        {"now most of the last five take 6 ms or more", 3, 6, "waits"},
        {"6 ms fit into 7", 7, 6, "at once"},
        {"not into 5", 5, 6, "waits"},
    };
    for (const auto& f : frames) {
        SCOPED_TRACE(f.what);
        makingMs = f.makingMs;
        EXPECT_EQ(present(f.slackMs), f.did);
    }
}

TEST_F(PresentWhenLate, ASwapThatWaitsForTheDisplaysBlankIsNoPartOfTheMaking) {
    makingMs = 1;
    blankWaitMs = 12;
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        EXPECT_EQ(present(3), "at once");
    }
}

TEST_F(PresentWhenLate, PicturesLeftWaitingLongEnoughAreMeasuredAgainWhenAFrameHasTimeToSpare) {
    makingMs = 8;
    ASSERT_EQ(present(10), "at once");
    makingMs = 1; // the pictures have become cheap, which waiting ones do not show
    for (int frame = 0; frame <= ofPresenter::kFramesRemembered; ++frame) {
        SCOPED_TRACE(frame);
        ASSERT_EQ(present(5), "waits");
    }
    EXPECT_EQ(present(5), "at once") << "the 8 ms one forgotten";
    EXPECT_EQ(present(1.5), "at once") << "and 1 ms measured in its place";
    EXPECT_EQ(present(-1), "waits") << "late is late";
}

TEST_F(PresentWhenLate, ChangingTheOrderShowsAWaitingPictureFirst) {
    ASSERT_EQ(present(-1), "waits");
    presenter.present(now - 1);
    log.clear();
    presenter.setOrder(ofFrameOrder::sequential);
    EXPECT_EQ(log, Log{"swap"});
    log.clear();
    presenter.present(now + 1);
    EXPECT_EQ(log, Log{"swap"}) << "sequential swaps, and never waits for the device first";
}
} // namespace
