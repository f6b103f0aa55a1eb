/*
 * Finds a window by its title, feeds it synthetic pointer, button and key events, and reads back
 * screen pixels, so a caller can time an input against the picture it causes. open() comes first:
 * it sets the display, root and window origin that capture() and the input methods build on. Each
 * input goes through send(), which takes the time and then waits for the server. Failed X requests
 * land in a shared error code instead of ending the process.
 */
#include "latencyProbe.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <thread>

namespace {
// A window that goes while the probe looks at it is an answer, not the end of the program.
int lastXError = 0;
// Replaces Xlib's default handler, which exits the process. Whoever needs the outcome zeroes
// lastXError before a request that waits for its reply, then reads it.
int recordXError(Display*, XErrorEvent* event) {
    lastXError = event->error_code;
    return 0;
}

// The viewable window of this title among root's descendants; 0 when there is none.
Window findWindow(Display* display, Window under, const std::string& title) {
    Window parent = 0, rootReturn = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, under, &rootReturn, &parent, &children, &count)) return 0;
    Window found = 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && title == name &&
            XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable) {
            found = children[i];
        }
        if (name) XFree(name);
        // Searches depth first, since a window manager may have put the titled window inside a
        // frame of its own.
        if (!found) found = findWindow(display, children[i], title);
    }
    if (children) XFree(children);
    return found;
}

// How far from the screen's low bits each colour's mask lies, to take a pixel apart.
int shiftOf(unsigned long mask) {
    // For example, mask 0xFF00 gives 8. A zero mask gives 0 instead of looping forever.
    int shift = 0;
    while (mask && !(mask & 1)) mask >>= 1, ++shift;
    return shift;
}
} // namespace

LatencyProbe::~LatencyProbe() {
    if (!display) return;
    // Must come before the display closes, as the release is sent through it.
    if (heldButton) release(heldButton);
    XCloseDisplay(display);
}

bool LatencyProbe::open(const std::string& title, double timeoutSeconds, const std::function<bool()>& ready,
                        const std::function<bool()>& stillWaiting) {
    display = XOpenDisplay(nullptr);
    if (!display) {
        why = "no X display (make bench starts Xvfb)";
        return false;
    }
    XSetErrorHandler(recordXError);
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
        why = "the X server has no XTest";
        return false;
    }
    root = DefaultRootWindow(display);
    const BenchClock::time_point start = BenchClock::now();
    while (msSince(start) < timeoutSeconds * 1000) {
        if (!stillWaiting()) {
            why = "the program ended before its window was ready";
            return false;
        }
        if (!window) window = findWindow(display, root, title);
        Window child = 0;
        lastXError = 0;
        // Translating needs a reply, so an error from a vanished window is already recorded when
        // lastXError is read. The origin must be set before ready() runs, because ready() may call
        // capture().
        const bool placed =
            window && XTranslateCoordinates(display, window, root, 0, 0, &originX, &originY, &child) && !lastXError;
        if (placed && ready()) {
            XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);
            sync();
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    why = "no window \"" + title + "\" showing its first frame within " + std::to_string(int(timeoutSeconds)) + " s";
    return false;
}

std::vector<unsigned> LatencyProbe::capture(int x, int y, int w, int h) {
    if (!display) return {};
    lastXError = 0;
    // Reads the root window, so the result is what is on screen there. A rectangle reaching off
    // the screen fails and gives null.
    XImage* image = XGetImage(display, root, originX + x, originY + y, unsigned(w), unsigned(h), AllPlanes, ZPixmap);
    if (!image) return {};
    const int red = shiftOf(image->red_mask), green = shiftOf(image->green_mask), blue = shiftOf(image->blue_mask);
    std::vector<unsigned> pixels;
    pixels.reserve(size_t(w) * size_t(h));
    for (int row = 0; row < h; ++row) {
        for (int column = 0; column < w; ++column) {
            const unsigned long p = XGetPixel(image, column, row);
            // Channels are moved, not scaled: with eight-bit masks, red 0x78 lands at 0x780000.
            pixels.push_back(unsigned(((p & image->red_mask) >> red) << 16 | ((p & image->green_mask) >> green) << 8 |
                                      ((p & image->blue_mask) >> blue)));
        }
    }
    XDestroyImage(image);
    return pixels;
}

BenchClock::time_point LatencyProbe::send(const std::function<void(Display*)>& input) {
    // Taken before the request, so the measured wait includes delivery to the server.
    const BenchClock::time_point sent = BenchClock::now();
    if (display) {
        input(display);
        sync();
    }
    return sent;
}

BenchClock::time_point LatencyProbe::moveTo(int x, int y) {
    return send([&](Display* d) { XTestFakeMotionEvent(d, DefaultScreen(d), originX + x, originY + y, CurrentTime); });
}

BenchClock::time_point LatencyProbe::press(int button) {
    // Remembered so that the destructor can let go of it.
    heldButton = button;
    return send([&](Display* d) { XTestFakeButtonEvent(d, unsigned(button), True, CurrentTime); });
}

BenchClock::time_point LatencyProbe::release(int button) {
    heldButton = 0;
    return send([&](Display* d) { XTestFakeButtonEvent(d, unsigned(button), False, CurrentTime); });
}

BenchClock::time_point LatencyProbe::type(const char* keysym) {
    const KeyCode code = display ? XKeysymToKeycode(display, XStringToKeysym(keysym)) : 0;
    return send([&](Display* d) {
        XTestFakeKeyEvent(d, code, True, CurrentTime);
        XTestFakeKeyEvent(d, code, False, CurrentTime);
    });
}

// Flushes Xlib's output buffer and waits for the server to process it; False keeps queued events.
void LatencyProbe::sync() { XSync(display, False); }
