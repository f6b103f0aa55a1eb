#pragma once

#include <map>

// What a window knows of its input between events, kept once for every platform: the cursor, the
// buttons held, whether a move is a drag, and what each held key typed, so that its release says
// the same. A platform maps its native events to these calls, which hand the toolkit's events on
// (ofNotify...). Positions are window pixels; a native key is any number the platform gives one
// physical key (or one on-screen control) for as long as it is held.
class ofWindowInput {
  public:
    // A key that typed character (a code point or an OF_KEY_ constant); again for each repeat.
    void keyPressed(int nativeKey, int character);
    // Releases what nativeKey typed; false, and nothing sent, when it typed nothing.
    bool keyReleased(int nativeKey);
    void characterTyped(int character); // a character of no key whose release will come (an input method's)

    void placeCursor(float x, float y); // where the next press or release happens, unannounced
    void cursorMoved(float x, float y); // a drag while any button is held, else a move
    void buttonPressed(int button);     // at the cursor: 0 left, 1 right, 2 middle
    bool buttonReleased(int button);    // false, and nothing sent, when it was not held here
    void scrolled(float dx, float dy);  // lines, up and right positive
    void cursorEntered(bool entered);

    // A finger acts as the left button: the first one down presses, moves drag and lifting it, or
    // its cancel, releases. Other fingers count for nothing while it is down, and so does a finger
    // while the left button is held otherwise.
    void fingerDown(int finger, float x, float y);
    void fingerMoved(int finger, float x, float y);
    void fingerUp(int finger, float x, float y);

    float getCursorX() const { return cursorX; }
    float getCursorY() const { return cursorY; }
    bool isButtonDown(int button) const { return buttonsDown & (1 << button); }
    bool isAnyButtonDown() const { return buttonsDown != 0; }

  private:
    static constexpr int kNoFinger = -1;
    std::map<int, int> typed; // native key -> the character it typed, while it is held
    float cursorX = 0, cursorY = 0;
    int buttonsDown = 0; // bit per button
    int lastButton = 0;  // the one a drag reports
    int finger = kNoFinger;
};
