/*
 * Checks the way from a global event to an app's handler, and what Escape does to the frame loop.
 * The ofNotify functions raise events on the shared ofEvents(), and building an ofMainLoop
 * registers the app's handlers there, so no window has to open. RecordingApp turns the handler
 * call into a string that a table of cases is compared with. The remaining tests cover the order
 * of listeners around the exit request and their removal with the loop. As the events are global,
 * whatever a test registers has to come off before its objects die.
 */
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "RunningLoop.h"
#include "ofAppGLFWWindow.h"
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofMainLoop.h"

namespace {

// Records the last handler call and where mouseX and mouseY stood when it ran.
class RecordingApp : public ofBaseApp {
  public:
    // Overwritten by the next call, so the tests clear it before raising an event.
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
        // std::to_string writes floats with six decimals, so -1.5 becomes -1.500000. The expected
        // strings are built with the same function instead of being spelled out.
        record("mouseScrolled " + ints({x, y}) + " " + std::to_string(sx) + " " + std::to_string(sy));
    }
    void mouseEntered(int x, int y) override { record("mouseEntered " + ints({x, y})); }
    void mouseExited(int x, int y) override { record("mouseExited " + ints({x, y})); }
    void windowResized(int w, int h) override { record("windowResized " + ints({w, h})); }
    void dragEvent(ofDragInfo info) override {
        std::string files;
        // A bar between names keeps the boundary visible even when a file name contains a space.
        for (const std::string& f : info.files) files += (files.empty() ? "" : "|") + f;
        record("dragEvent " + files + " at " + std::to_string(info.position.x) + " " + std::to_string(info.position.y));
    }
    void gotMessage(ofMessage msg) override { record("gotMessage " + msg.message); }
    void touchDown(ofTouchEventArgs& t) override { record("touchDown " + touch(t)); }
    void touchMoved(ofTouchEventArgs& t) override { record("touchMoved " + touch(t)); }
    void touchUp(ofTouchEventArgs& t) override { record("touchUp " + touch(t)); }
    void touchDoubleTap(ofTouchEventArgs& t) override { record("touchDoubleTap " + touch(t)); }
    void touchCancelled(ofTouchEventArgs& t) override { record("touchCancelled " + touch(t)); }

  private:
    // Copies mouseX and mouseY while the handler is running. Reading them after the event could
    // not tell whether they were stored before or after the handler ran.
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
    static std::string touch(const ofTouchEventArgs& t) {
        return std::to_string(t.id) + " " + std::to_string(t.x) + " " + std::to_string(t.y);
    }
};

// What a touch handler records for a touch with these fields.
std::string touchCall(const char* slot, int id, float x, float y) {
    return std::string(slot) + " " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y);
}

void notifyTouch(ofEvent<ofTouchEventArgs>& event, int id, float x, float y) {
    // A named object, because the touch handlers take their argument by non-const reference.
    ofTouchEventArgs args{id, x, y};
    event.notify(args);
}

// The app's entry points go on the global events as the frame loop puts them, and come off again
// so no later test notifies a dead app. The loop's window is never opened: a loop that has not
// been set up uses none, so these tests need no display.
class BaseAppEvents : public ::testing::Test {
  protected:
    // The order of these members matters. The loop needs the window and the app, and running needs
    // the loop. Destruction goes backwards: the loop stops being the running one, then takes its
    // listeners off, and the window and this pointer to the app go last.
    std::shared_ptr<RecordingApp> owned = std::make_shared<RecordingApp>();
    RecordingApp& app = *owned;
    ofAppGLFWWindow window;
    ofMainLoop loop{window, owned};
    RunningLoop running{loop};
};

struct EntryCase {
    const char* name;
    std::function<void()> notify;
    // The exact text that RecordingApp should hold after the event.
    std::string call;
    bool storesPosition; // the button events and moves keep mouseX and mouseY
    // Compared when storesPosition is true; the other cases leave both at 0 as filler.
    int mouseX;
    int mouseY;
};

// Positions are cut towards zero, not rounded down: -3.7 gives -3 and -0.5 gives 0. A result of
// -999 in the NaN cases is the value set before the event, still in place. The smallest int is
// written as -2147483647 - 1 because 2147483648 does not fit an int, so negating it would not give
// an int constant.
TEST_F(BaseAppEvents, EntryPointsPassTheEventOnWithTruncatedPositions) {
    const EntryCase cases[] = {
        {"moved", [] { ofNotifyMouseMoved(10.9f, 20.2f); }, "mouseMoved 10 20", true, 10, 20},
        {"dragged, negative towards zero", [] { ofNotifyMouseDragged(3.99f, -0.5f, 1); }, "mouseDragged 3 0 1", true, 3,
         0},
        {"pressed", [] { ofNotifyMousePressed(-3.7f, 7.0f, 2); }, "mousePressed -3 7 2", true, -3, 7},
        {"released", [] { ofNotifyMouseReleased(640.5f, 479.99f, 0); }, "mouseReleased 640 479 0", true, 640, 479},
        // No int holds these: they saturate, and a coordinate that is not a number keeps the last.
        {"pressed beyond an int", [] { ofNotifyMousePressed(1e10f, -3e9f, 0); },
         "mousePressed 2147483647 -2147483648 0", true, 2147483647, -2147483647 - 1},
        {"moved, not a number", [] { ofNotifyMouseMoved(std::nanf(""), -INFINITY); }, "mouseMoved -999 -2147483648",
         true, -999, -2147483647 - 1},
        {"exited at infinity", [] { ofNotifyMouseExited(INFINITY, std::nanf("")); }, "mouseExited 2147483647 -999",
         false, 0, 0},
        {"scrolled", [] { ofNotifyMouseScrolled(5.5f, 6.5f, 0.f, -1.5f); },
         "mouseScrolled 5 6 " + std::to_string(0.f) + " " + std::to_string(-1.5f), false, 0, 0},
        {"entered", [] { ofNotifyMouseEntered(1.9f, 2.9f); }, "mouseEntered 1 2", false, 0, 0},
        {"exited", [] { ofNotifyMouseExited(-1.9f, 2.1f); }, "mouseExited -1 2", false, 0, 0},
        {"key pressed", [] { ofNotifyKeyPressed('a'); }, "keyPressed 97", false, 0, 0},
        {"key released", [] { ofNotifyKeyReleased(OF_KEY_LEFT); }, "keyReleased " + std::to_string(OF_KEY_LEFT), false,
         0, 0},
        {"resized", [] { ofNotifyWindowResized(800, 600); }, "windowResized 800 600", false, 0, 0},
        {"files dropped",
         [] {
             // Two files in one drop, one with a space in its name, at a position that must arrive
             // as floats without being truncated.
             ofNotifyDragEvent({{"/tmp/a b.txt", "c.png"}, {12.5f, -3.25f}});
         },
         "dragEvent /tmp/a b.txt|c.png at " + std::to_string(12.5f) + " " + std::to_string(-3.25f), false, 0, 0},
        {"message", [] { ofSendMessage("hello there"); }, "gotMessage hello there", false, 0, 0},
        {"touch down", [] { notifyTouch(ofEvents().touchDown, 3, 1.5f, 2.5f); }, touchCall("touchDown", 3, 1.5f, 2.5f),
         false, 0, 0},
        {"touch moved", [] { notifyTouch(ofEvents().touchMoved, 3, 4, 5); }, touchCall("touchMoved", 3, 4, 5), false, 0,
         0},
        {"touch up", [] { notifyTouch(ofEvents().touchUp, 3, 4, 5); }, touchCall("touchUp", 3, 4, 5), false, 0, 0},
        {"double tap", [] { notifyTouch(ofEvents().touchDoubleTap, 0, 7, 8); }, touchCall("touchDoubleTap", 0, 7, 8),
         false, 0, 0},
        {"touch cancelled", [] { notifyTouch(ofEvents().touchCancelled, 1, 0, 0); },
         touchCall("touchCancelled", 1, 0, 0), false, 0, 0},
    };
    for (const EntryCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Away from every expected value, so a handler that runs before the store is caught.
        app.mouseX = app.mouseY = -999;
        // Without this, an event that reaches no handler could pass on the string left by the case
        // before.
        app.call.clear();
        c.notify();
        EXPECT_EQ(app.call, c.call);
        if (c.storesPosition) {
            // The seen values show that the position was stored before the handler ran; the app's
            // own, read afterwards, show that it stayed.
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
        // Asks while the event is still being delivered, which is the moment that matters: a
        // request made too early would be visible here.
        exitRequestedDuringCall = ofExitRequested();
    }
};

TEST_F(BaseAppEvents, EscapeRequestsExitAfterEveryListenerRan) {
    LateKeyListener late, latest;
    // Listeners with a lower order run first. One sits at 200 and the other a single place before
    // the last order, so between them they would catch an exit request made too early.
    ofAddListener(ofEvents().keyPressed, &late, &LateKeyListener::onKey, 200);
    ofAddListener(ofEvents().keyPressed, &latest, &LateKeyListener::onKey, OF_EVENT_ORDER_LAST - 1);
    ofNotifyKeyPressed(OF_KEY_ESC);
    // Both listeners live on this function's stack and are registered by address, so they must
    // come off before it returns.
    ofRemoveListener(ofEvents().keyPressed, &late, &LateKeyListener::onKey);
    ofRemoveListener(ofEvents().keyPressed, &latest, &LateKeyListener::onKey);

    // Escape is an ordinary key to the app as well: its handler gets code 27 before the loop acts
    // on it.
    EXPECT_EQ(app.call, "keyPressed 27");
    EXPECT_TRUE(late.called);
    EXPECT_FALSE(late.exitRequestedDuringCall);
    EXPECT_TRUE(latest.called);
    EXPECT_FALSE(latest.exitRequestedDuringCall) << "registered after the loop, and still before its binding";
    // The same request seen twice, on the loop directly and through the running loop that
    // ofExitRequested() looks up.
    EXPECT_TRUE(loop.shouldClose());
    EXPECT_TRUE(ofExitRequested());
    // Taking the request back lets a test go on stepping the loop; the check after it proves that
    // the flag is gone.
    ofClearExitRequest();
    EXPECT_FALSE(ofExitRequested());
}

// The loop's Escape binding goes with the loop: a key pressed later must not reach a dead one.
TEST(FrameLoopListeners, ALoopTakesOffTheListenersItPutOn) {
    // Counts are compared with this starting point and not with zero, so listeners registered
    // elsewhere do not disturb the test.
    const size_t keyListeners = ofEvents().keyPressed.size();
    const size_t dropListeners = ofEvents().fileDragEvent.size();
    {
        ofAppGLFWWindow window;
        // Declared after the window it refers to, so it is destroyed first. The loop is handed the
        // sole pointer to this app.
        ofMainLoop loop(window, std::make_shared<ofBaseApp>());
        EXPECT_EQ(ofEvents().keyPressed.size(), keyListeners + 2) << "the app's and the loop's own";
        // One here against two for keys: the app listens for drops, while the loop adds no binding
        // of its own.
        EXPECT_EQ(ofEvents().fileDragEvent.size(), dropListeners + 1);
    }
    EXPECT_EQ(ofEvents().keyPressed.size(), keyListeners);
    EXPECT_EQ(ofEvents().fileDragEvent.size(), dropListeners);
    // A listener left behind would be called here on a loop and an app that are already destroyed.
    ofNotifyKeyPressed(OF_KEY_ESC);
    EXPECT_FALSE(ofExitRequested()) << "no loop, nothing to end";
}

TEST_F(BaseAppEvents, OtherKeysDoNotRequestExit) {
    // The last one has Escape's code in its low byte.
    for (int key : std::initializer_list<int>{'q', 'x', OF_KEY_RETURN, OF_KEY_DEL, OF_KEY_ESC + OF_KEY_LEFT}) {
        SCOPED_TRACE(key);
        ofNotifyKeyPressed(key);
        ofNotifyKeyReleased(key);
        // Checked inside the loop, so a failure is reported with the code of the key that caused
        // it.
        EXPECT_FALSE(ofExitRequested());
    }
    // Releasing Escape is not pressing it.
    ofNotifyKeyReleased(OF_KEY_ESC);
    EXPECT_FALSE(ofExitRequested());
}

} // namespace
