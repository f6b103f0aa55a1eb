/*
 * Feeds native-style key, cursor, button and finger calls to an ofWindowInput and compares the
 * toolkit events that come out with an expected list. The input object sends through the global
 * ofEvents(), where EventLog listens and turns each event into a line of text. Each table row is a
 * script played on a new input and a new log, so no held key or button carries over between rows.
 * A log must exist before the script runs, as it hears only what is sent during its lifetime. The
 * last test reads the input's own state instead.
 */
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "ofConstants.h"
#include "ofEvents.h"
#include "ofWindowInput.h"

namespace {

// Writes every key and mouse event the core sends, as "pressed 10 20 0" or "keyReleased 99".
class EventLog {
  public:
    EventLog() {
        ofAddListener(ofEvents().keyPressed, this, &EventLog::onKeyPressed, 0);
        ofAddListener(ofEvents().keyReleased, this, &EventLog::onKeyReleased, 0);
        ofAddListener(ofEvents().mouseMoved, this, &EventLog::onMoved, 0);
        ofAddListener(ofEvents().mouseDragged, this, &EventLog::onDragged, 0);
        ofAddListener(ofEvents().mousePressed, this, &EventLog::onPressed, 0);
        ofAddListener(ofEvents().mouseReleased, this, &EventLog::onReleased, 0);
    }
    // The global events outlive the log and were given its address, so every listener added in the
    // constructor is taken off here with the same method. One left behind would be called on a
    // destroyed object in the next row.
    ~EventLog() {
        ofRemoveListener(ofEvents().keyPressed, this, &EventLog::onKeyPressed);
        ofRemoveListener(ofEvents().keyReleased, this, &EventLog::onKeyReleased);
        ofRemoveListener(ofEvents().mouseMoved, this, &EventLog::onMoved);
        ofRemoveListener(ofEvents().mouseDragged, this, &EventLog::onDragged);
        ofRemoveListener(ofEvents().mousePressed, this, &EventLog::onPressed);
        ofRemoveListener(ofEvents().mouseReleased, this, &EventLog::onReleased);
    }
    // The listeners are bound to one object's address, so a copy would receive no events of its
    // own.
    EventLog(const EventLog&) = delete;
    EventLog& operator=(const EventLog&) = delete;

    std::vector<std::string> lines;

  private:
    void onKeyPressed(ofKeyEventArgs& e) { lines.push_back("keyPressed " + std::to_string(e.key)); }
    void onKeyReleased(ofKeyEventArgs& e) { lines.push_back("keyReleased " + std::to_string(e.key)); }
    void onMoved(ofMouseEventArgs& e) { mouse("moved", e); }
    void onDragged(ofMouseEventArgs& e) { mouse("dragged", e); }
    void onPressed(ofMouseEventArgs& e) { mouse("pressed", e); }
    void onReleased(ofMouseEventArgs& e) { mouse("released", e); }
    // Coordinates are cut to whole numbers, so 12.5 would read 12. The button is written for moves
    // too, and the rows expect 0 there when none is held.
    void mouse(const char* what, const ofMouseEventArgs& e) {
        lines.push_back(std::string(what) + " " + std::to_string(int(e.x)) + " " + std::to_string(int(e.y)) + " " +
                        std::to_string(e.button));
    }
};

struct InputCase {
    const char* name;
    // A script may also check return values itself, which the list of events can't show.
    std::function<void(ofWindowInput&)> play;
    std::vector<std::string> events;
};

const InputCase kCases[] = {
    {"a release says what its key typed, though another character would be typed now",
     [](ofWindowInput& in) {
         // The release passes only the key number 7, so the 99 in its event has to be remembered
         // from the press, where 'c' is 99.
         in.keyPressed(7, 'c');
         in.keyReleased(7);
     },
     {"keyPressed 99", "keyReleased 99"}},
    {"repeats are presses; one release, and a second release sends nothing",
     [](ofWindowInput& in) {
         in.keyPressed(7, 'b');
         in.keyPressed(7, 'b');
         // The first release forgets the key, and the return value tells whether there was a press
         // to end.
         EXPECT_TRUE(in.keyReleased(7));
         EXPECT_FALSE(in.keyReleased(7));
     },
     {"keyPressed 98", "keyPressed 98", "keyReleased 98"}},
    {"keys held together are released each with its own character, in any order",
     [](ofWindowInput& in) {
         in.keyPressed(1, 'c');
         in.keyPressed(2, OF_KEY_LEFT);
         in.keyReleased(1);
         in.keyReleased(2);
     },
     {"keyPressed 99", "keyPressed " + std::to_string(OF_KEY_LEFT), "keyReleased 99",
      "keyReleased " + std::to_string(OF_KEY_LEFT)}},
    {"a key that typed nothing releases nothing; a character of no key is a press alone",
     [](ofWindowInput& in) {
         EXPECT_FALSE(in.keyReleased(3));
         // No key number comes with the character, so no later release could be matched to it.
         // 0xE9 is 233.
         in.characterTyped(0xE9);
     },
     {"keyPressed 233"}},
    {"a move is a drag while a button is held, with the last button pressed",
     [](ofWindowInput& in) {
         in.cursorMoved(10, 20);
         in.buttonPressed(1);
         in.cursorMoved(30, 40);
         in.buttonPressed(2);
         in.cursorMoved(50, 60);
         // Button 2 was pressed last, so the drag to 50 60 carries 2 although 1 is still down.
         // Each release names its own button, and only after both are up is the cursor's motion a
         // plain move again, with button 0.
         in.buttonReleased(1);
         in.buttonReleased(2);
         in.cursorMoved(70, 80);
     },
     {"moved 10 20 0", "pressed 10 20 1", "dragged 30 40 1", "pressed 30 40 2", "dragged 50 60 2", "released 50 60 1",
      "released 50 60 2", "moved 70 80 0"}},
    {"presses and releases happen where the cursor was placed, which sends nothing itself",
     [](ofWindowInput& in) {
         in.placeCursor(5, 6);
         in.buttonPressed(0);
         in.placeCursor(7, 8);
         EXPECT_TRUE(in.buttonReleased(0));
     },
     {"pressed 5 6 0", "released 7 8 0"}},
    {"a release of a button not held here, or of no button at all, sends nothing",
     [](ofWindowInput& in) {
         EXPECT_FALSE(in.buttonReleased(0));
         // Neither number is a button: the press sends no event, and for 99 the release that
         // follows finds nothing held.
         in.buttonPressed(-1);
         in.buttonPressed(99);
         EXPECT_FALSE(in.buttonReleased(99));
     },
     {}},
    {"a finger is the left button: down presses, moves drag, up releases where it lifted",
     [](ofWindowInput& in) {
         in.fingerDown(4, 100, 200);
         in.fingerMoved(4, 110, 210);
         in.fingerUp(4, 120, 220);
         // Once lifted, a finger sends nothing, not even a plain move.
         in.fingerMoved(4, 130, 230);
     },
     {"pressed 100 200 0", "dragged 110 210 0", "released 120 220 0"}},
    {"only the first finger counts while it is down; after it lifts, the next one does",
     [](ofWindowInput& in) {
         in.fingerDown(1, 10, 10);
         in.fingerDown(2, 500, 500);
         in.fingerMoved(2, 510, 510);
         // Finger 2 is ignored from its touch to its lift, so the left button stays down for
         // finger 1. It counts only when it touches again after finger 1 has gone.
         in.fingerUp(2, 520, 520);
         in.fingerMoved(1, 20, 20);
         in.fingerUp(1, 30, 30);
         in.fingerDown(2, 40, 40);
         in.fingerUp(2, 40, 40);
     },
     {"pressed 10 10 0", "dragged 20 20 0", "released 30 30 0", "pressed 40 40 0", "released 40 40 0"}},
    {"a finger while the left button is held otherwise counts for nothing",
     [](ofWindowInput& in) {
         in.placeCursor(1, 2);
         in.buttonPressed(0);
         // The ignored finger doesn't move the cursor either: the release is still at 1 2, not 300
         // 300, and it comes from the button, not from the finger lifting.
         in.fingerDown(1, 300, 300);
         in.fingerUp(1, 300, 300);
         in.buttonReleased(0);
     },
     {"pressed 1 2 0", "released 1 2 0"}},
};

TEST(WindowInput, SendsTheToolkitsEventsFromNativeOnes) {
    for (const InputCase& c : kCases) {
        SCOPED_TRACE(c.name);
        ofWindowInput input;
        EventLog log;
        c.play(input);
        // Comparing whole lists makes an extra, missing or reordered event fail the row.
        EXPECT_EQ(log.lines, c.events);
    }
}

TEST(WindowInput, KeepsTheCursorAndTheButtonsHeld) {
    ofWindowInput input;
    // The fractions matter here: the getters must give back 12.5 and 30.25, which the log's whole
    // numbers would hide.
    input.fingerDown(1, 12.5f, 30.25f);
    EXPECT_FLOAT_EQ(input.getCursorX(), 12.5f);
    EXPECT_FLOAT_EQ(input.getCursorY(), 30.25f);
    EXPECT_TRUE(input.isButtonDown(0));
    EXPECT_TRUE(input.isAnyButtonDown());
    // Lifting moves the cursor to the lift point as well as letting the button go, so x becomes
    // 40.
    input.fingerUp(1, 40, 50);
    EXPECT_FALSE(input.isButtonDown(0));
    EXPECT_FALSE(input.isAnyButtonDown());
    EXPECT_FLOAT_EQ(input.getCursorX(), 40);
}

} // namespace
