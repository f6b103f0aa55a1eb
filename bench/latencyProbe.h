#pragma once

#include <functional>
#include <string>
#include <vector>

#include "benchChild.h"

struct _XDisplay; // Xlib's Display, kept out of the benchmark's other units

// A client of its own on the X display, as a user's hand and eye: it sends a window input through
// XTest and reads the screen (XGetImage on the root window), so that the time from an input to the
// first picture on screen that shows what it did can be taken on one steady clock. Positions are
// the window's pixels; the window is found by its title.
class LatencyProbe {
  public:
    LatencyProbe() = default;
    ~LatencyProbe(); // lets go of a button or key still held, and of the display

    LatencyProbe(const LatencyProbe&) = delete;
    LatencyProbe& operator=(const LatencyProbe&) = delete;

    // Connects to $DISPLAY and waits, up to timeoutSeconds, for a window of this title to be
    // shown and for ready() to say so of its picture; keyboard focus goes to it. False, with the
    // reason in error(), without a display, when the time runs out or once stillWaiting says no.
    bool open(const std::string& title, double timeoutSeconds, const std::function<bool()>& ready,
              const std::function<bool()>& stillWaiting);
    const std::string& error() const { return why; }

    // What the screen shows at window pixels (x, y) and size w x h: 0xRRGGBB, row by row. Empty
    // when that is not on the screen.
    std::vector<unsigned> capture(int x, int y, int w, int h);

    // Input, sent at once; each returns the steady clock's time just before it was sent.
    BenchClock::time_point moveTo(int x, int y);
    BenchClock::time_point press(int button); // 1 is the left one
    BenchClock::time_point release(int button);
    BenchClock::time_point type(const char* keysym); // a press and release, "c" or "Escape"

  private:
    // Sends input through the display, if there is one; the time just before.
    BenchClock::time_point send(const std::function<void(_XDisplay*)>& input);
    void sync(); // whatever was sent has reached the server

    _XDisplay* display = nullptr;
    unsigned long window = 0, root = 0;
    int originX = 0, originY = 0; // the window's top left on the screen, found once: nothing moves it
    int heldButton = 0;
    std::string why;
};
