#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ofAppBaseWindow.h"
#include "ofWindowInput.h"

struct EmscriptenFullscreenChangeEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;
struct EmscriptenWheelEvent;

// The web's window: the page's canvas (#canvas), with a WebGL 1 context. The window keeps the size
// it was made at, in window pixels, while the page shows the canvas as large as fits, never larger:
// mouse and touch positions come in window pixels whatever the canvas's CSS size. In full screen the
// window is the screen's size at the same scale. The backing store is the canvas's CSS size times
// the device pixel ratio, and never less than the window's pixels, as far as WebGL draws it, so that
// the picture is sharp and a canvas shown small loses no stroke. The page may show the canvas turned
// by quarter turns (its --quarter-turns), and gets the words the picture shows as text too
// (Module.showText). The browser delivers input between frames, and calls the frames from its
// animation callback.
class ofAppWebWindow final : public ofAppBaseWindow {
  public:
    ofAppWebWindow() = default;
    ~ofAppWebWindow() override;
    ofAppWebWindow(const ofAppWebWindow&) = delete;
    ofAppWebWindow& operator=(const ofAppWebWindow&) = delete;

    bool setup(const ofWindowSettings& settings) override;
    void close() override;

    void swapBuffers() override {}                      // the browser shows the frame when the callback returns
    void pollEvents() override;                         // follows the canvas's size; input came in already
    bool shouldClose() const override { return false; } // a page is closed with its tab

    int getWidth() const override { return width; }
    int getHeight() const override { return height; }
    int getFramebufferWidth() const override { return framebufferWidth; }
    int getFramebufferHeight() const override { return framebufferHeight; }
    void setSize(int width, int height) override;

    void setVerticalSync(bool) override {} // the animation callback comes once a display refresh
    bool isVerticalSync() const override { return true; }
    bool pacesFrames() const override { return true; }
    void setFullscreen(bool on) override; // the browser's full screen for the page: the canvas and its controls
    bool isFullscreen() const override { return fullscreenWanted; }

    // Returns at once: the canvas is fitted to the page in a task of its own, then the browser calls
    // frame from its animation callback until it returns false, and then the program exits, which
    // the page shows. The program's mouse starts in the middle of the window, since no pointer has
    // been on the canvas yet.
    void runFrames(const std::function<bool()>& frame) override;

    // A press (down) or release of key from the page's on-screen controls; a held one repeats.
    void controlKey(int key, bool down);

  private:
    // The browser's event callbacks; true: the page does nothing more with the event.
    static int onKeyDown(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onKeyUp(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onMouseDown(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseMove(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseUp(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseEnter(int type, const EmscriptenMouseEvent* event, void* self);
    static int onWheel(int type, const EmscriptenWheelEvent* event, void* self);
    static int onTouch(int type, const EmscriptenTouchEvent* event, void* self);
    static int onFullscreenChange(int type, const EmscriptenFullscreenChangeEvent* event, void* self);
    static void startFrames(void* self); // fits the canvas, then has the browser call the frames

    struct Point {
        float x, y;
    };
    // The window's size and backing store from the canvas's layout, the device pixel ratio and
    // full screen; a change of the window's size is announced.
    void followCanvasSize();
    void fitBackingStore();                               // the wanted backing store within WebGL's limits
    Point toWindow(double clientX, double clientY) const; // a page position in window pixels
    void repeatHeldControls();                            // presses again the controls held long enough
    void showDrawnText();    // hands the page the words the last frame drew, a few times a second
    void switchFullscreen(); // asks the browser for fullscreenWanted, unless it is there already

    int context = 0;                                     // the WebGL context's handle; 0 before setup
    int windowWidth = 0, windowHeight = 0;               // window pixels, as made or set: what the page shows whole
    int width = 0, height = 0;                           // window pixels now: the screen's at that scale in full screen
    int framebufferWidth = 0, framebufferHeight = 0;     // the canvas's backing store
    int wantedBackingWidth = 0, wantedBackingHeight = 0; // CSS size times the pixel ratio, last seen
    int maxViewportWidth = 0, maxViewportHeight = 0;     // WebGL's, read once the context is there
    bool warnedOfClamp = false;                          // the backing store's limit is said once
    ofWindowInput input;                                 // the cursor, the buttons and keys held
    std::map<int, double> heldControls; // a control's key -> emscripten_get_now() ms of its next repeat
    std::string pageText;               // the words the page shows, as last handed to it
    double nextPageTextAt = 0;          // emscripten_get_now() ms when they may change again
    // The browser switches some time after it is asked, so presses of t in between only change
    // what is wanted, and the next switch is asked for once the last one is done.
    bool fullscreenWanted = false;    // what the user last asked for, or where the browser went itself
    bool fullscreenSwitching = false; // asked of the browser, which has neither switched nor refused
};
