#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "ofAppBaseWindow.h"

struct EmscriptenFullscreenChangeEvent;
struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenWheelEvent;

// The web's window: the page's canvas (#canvas), with a WebGL 1 context. Its size is in CSS
// pixels, its backing store in device pixels (the size times the device pixel ratio), so that the
// picture is sharp on high-density screens while coordinates stay those of the page. The browser
// delivers input between frames, and calls the frames from its animation callback.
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
    void setFullscreen(bool on) override; // the browser's full screen for the canvas
    bool isFullscreen() const override { return fullscreenWanted; }

    // Returns at once: the browser calls frame from its animation callback until it returns false,
    // and then the program exits, which the page shows.
    void runFrames(const std::function<bool()>& frame) override;

  private:
    // The browser's event callbacks; true: the page does nothing more with the event.
    static int onKeyDown(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onKeyUp(int type, const EmscriptenKeyboardEvent* event, void* self);
    static int onMouseDown(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseMove(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseUp(int type, const EmscriptenMouseEvent* event, void* self);
    static int onMouseEnter(int type, const EmscriptenMouseEvent* event, void* self);
    static int onWheel(int type, const EmscriptenWheelEvent* event, void* self);
    static int onFullscreenChange(int type, const EmscriptenFullscreenChangeEvent* event, void* self);

    void followCanvasSize(); // the backing store to the canvas's CSS size times the pixel ratio
    void placeCursor(const EmscriptenMouseEvent& event); // cursorX and cursorY from the event
    void switchFullscreen(); // asks the browser for fullscreenWanted, unless it is there already

    int context = 0;           // the WebGL context's handle; 0 before setup
    int width = 0, height = 0; // CSS pixels
    int framebufferWidth = 0, framebufferHeight = 0;
    double pixelRatio = 1;               // device pixels per CSS pixel, as last seen
    std::map<std::string, int> keyChars; // what each held key (by its code) typed, for its release
    int buttonsDown = 0;                 // bit per button; a move with any down is a drag
    int lastButton = 0;
    float cursorX = 0, cursorY = 0; // CSS pixels from the canvas's top-left corner
    // The browser switches some time after it is asked, so presses of t in between only change
    // what is wanted, and the next switch is asked for once the last one is done.
    bool fullscreenWanted = false;    // what the user last asked for, or where the browser went itself
    bool fullscreenSwitching = false; // asked of the browser, which has neither switched nor refused
};
