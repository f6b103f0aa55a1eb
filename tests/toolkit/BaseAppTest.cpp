#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"

namespace {

// Records the last handler call and where mouseX and mouseY stood when it ran.
class RecordingApp : public ofBaseApp {
  public:
    std::string call;
    int seenMouseX = 0;
    int seenMouseY = 0;

    void keyPressed(int key) override { record("keyPressed " + std::to_string(key)); }
    void keyReleased(int key) override { record("keyReleased " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { record("mouseMoved " + ints({x, y})); }
    void mouseDragged(int x, int y, int button) override { record("mouseDragged " + ints({x, y, button})); }
    void mousePressed(int x, int y, int button) override { record("mousePressed " + ints({x, y, button})); }
    void mouseReleased(int x, int y, int button) override { record("mouseReleased " + ints({x, y, button})); }
    void mouseScrolled(int x, int y, float sx, float sy) override {
        record("mouseScrolled " + ints({x, y}) + " " + std::to_string(sx) + " " + std::to_string(sy));
    }
    void mouseEntered(int x, int y) override { record("mouseEntered " + ints({x, y})); }
    void mouseExited(int x, int y) override { record("mouseExited " + ints({x, y})); }
    void windowResized(int w, int h) override { record("windowResized " + ints({w, h})); }

  private:
    void record(const std::string& what) {
        call = what;
        seenMouseX = mouseX;
        seenMouseY = mouseY;
    }
    static std::string ints(std::initializer_list<int> values) {
        std::string s;
        for (int v : values) s += (s.empty() ? "" : " ") + std::to_string(v);
        return s;
    }
};

// The app's entry points go on the global events as the frame loop puts them, and come off again
// so no later test notifies a dead app.
class BaseAppEvents : public ::testing::Test {
  protected:
    void SetUp() override {
        ofClearExitRequest();
        ofAddAppListeners(app);
    }
    void TearDown() override {
        ofRemoveAppListeners(app);
        ofClearExitRequest();
    }
    RecordingApp app;
};

struct EntryCase {
    const char* name;
    std::function<void()> notify;
    std::string call;
    bool storesPosition; // the button events and moves keep mouseX and mouseY
    int mouseX;
    int mouseY;
};

TEST_F(BaseAppEvents, EntryPointsPassTheEventOnWithTruncatedPositions) {
    const EntryCase cases[] = {
        {"moved", [] { ofNotifyMouseMoved(10.9f, 20.2f); }, "mouseMoved 10 20", true, 10, 20},
        {"dragged, negative towards zero", [] { ofNotifyMouseDragged(3.99f, -0.5f, 1); }, "mouseDragged 3 0 1", true, 3,
         0},
        {"pressed", [] { ofNotifyMousePressed(-3.7f, 7.0f, 2); }, "mousePressed -3 7 2", true, -3, 7},
        {"released", [] { ofNotifyMouseReleased(640.5f, 479.99f, 0); }, "mouseReleased 640 479 0", true, 640, 479},
        {"scrolled", [] { ofNotifyMouseScrolled(5.5f, 6.5f, 0.f, -1.5f); },
         "mouseScrolled 5 6 " + std::to_string(0.f) + " " + std::to_string(-1.5f), false, 0, 0},
        {"entered", [] { ofNotifyMouseEntered(1.9f, 2.9f); }, "mouseEntered 1 2", false, 0, 0},
        {"exited", [] { ofNotifyMouseExited(-1.9f, 2.1f); }, "mouseExited -1 2", false, 0, 0},
        {"key pressed", [] { ofNotifyKeyPressed('a'); }, "keyPressed 97", false, 0, 0},
        {"key released", [] { ofNotifyKeyReleased(OF_KEY_LEFT); }, "keyReleased " + std::to_string(OF_KEY_LEFT), false,
         0, 0},
        {"resized", [] { ofNotifyWindowResized(800, 600); }, "windowResized 800 600", false, 0, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Away from every expected value, so a handler that runs before the store is caught.
        app.mouseX = app.mouseY = -999;
        app.call.clear();
        c.notify();
        EXPECT_EQ(app.call, c.call);
        if (c.storesPosition) {
            EXPECT_EQ(app.seenMouseX, c.mouseX);
            EXPECT_EQ(app.seenMouseY, c.mouseY);
            EXPECT_EQ(app.mouseX, c.mouseX);
            EXPECT_EQ(app.mouseY, c.mouseY);
        }
    }
}

// Sees Escape after the app and checks that the exit request comes only once everyone has had it.
struct LateKeyListener {
    bool called = false;
    bool exitRequestedDuringCall = false;
    void onKey(ofKeyEventArgs&) {
        called = true;
        exitRequestedDuringCall = ofExitRequested();
    }
};

TEST_F(BaseAppEvents, EscapeRequestsExitAfterEveryListenerRan) {
    LateKeyListener late;
    ofAddListener(ofEvents().keyPressed, &late, &LateKeyListener::onKey, 200);
    ofNotifyKeyPressed(OF_KEY_ESC);
    ofRemoveListener(ofEvents().keyPressed, &late, &LateKeyListener::onKey);

    EXPECT_EQ(app.call, "keyPressed 27");
    EXPECT_TRUE(late.called);
    EXPECT_FALSE(late.exitRequestedDuringCall);
    EXPECT_TRUE(ofExitRequested());
    ofClearExitRequest();
    EXPECT_FALSE(ofExitRequested());
}

TEST_F(BaseAppEvents, OtherKeysDoNotRequestExit) {
    // The last one has Escape's code in its low byte.
    for (int key : std::initializer_list<int>{'q', 'x', OF_KEY_RETURN, OF_KEY_DEL, OF_KEY_ESC + OF_KEY_LEFT}) {
        SCOPED_TRACE(key);
        ofNotifyKeyPressed(key);
        ofNotifyKeyReleased(key);
        EXPECT_FALSE(ofExitRequested());
    }
    // Releasing Escape is not pressing it.
    ofNotifyKeyReleased(OF_KEY_ESC);
    EXPECT_FALSE(ofExitRequested());
}

} // namespace
