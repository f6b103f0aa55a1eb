#pragma once

#include <functional>
#include <string>

#include "ofConstants.h"

struct ofWindowSettings {
    int width = 1024; // window pixels
    int height = 768; // window pixels
    ofWindowMode windowMode = OF_WINDOW;
    bool visible = true; // tests draw into hidden windows
    std::string title;   // empty: the program's own name
};

// A window's sizes at one moment.
struct ofWindowSize {
    int width = 0, height = 0;                       // window pixels
    int framebufferWidth = 0, framebufferHeight = 0; // framebuffer pixels
};

// The one window of a platform, with its graphics context and its input: what the frame loop and
// the toolkit's global calls need of it. Input arrives through ofNotify... while pollEvents runs
// (or, on a platform that delivers it by callbacks, between frames). GLFW's window is the
// desktop's (ofAppGLFWWindow); the browser's canvas is the web's.
class ofAppBaseWindow {
  public:
    virtual ~ofAppBaseWindow() = default;

    // Leaves its context current; false, with the reason logged, without a display or a suitable
    // context. A window larger than the context can draw is made as large as it can.
    virtual bool setup(const ofWindowSettings& settings) = 0;
    virtual void close() = 0;

    // Called by the loop before each frame draws anything, with the context current: a platform
    // whose drawable can change under the program keeps it to what the context draws here. The
    // sizes the frame is drawn at, read once: on X each read is a round trip to the server.
    virtual ofWindowSize beginFrame() {
        return {getWidth(), getHeight(), getFramebufferWidth(), getFramebufferHeight()};
    }
    // Hands what the frame has drawn to the device without waiting for it, so that the picture is
    // made while the program goes on: a software rasteriser's threads start on it here.
    virtual void flushDrawing() {}
    virtual void swapBuffers() = 0;
    virtual void pollEvents() = 0;
    virtual bool shouldClose() const = 0; // the user asked the window to close

    virtual int getWidth() const = 0;                // window pixels
    virtual int getHeight() const = 0;               // window pixels
    virtual int getFramebufferWidth() const = 0;     // framebuffer pixels: more than window pixels on HiDPI screens
    virtual int getFramebufferHeight() const = 0;    // framebuffer pixels
    virtual void setSize(int width, int height) = 0; // the same bounds as setup's

    virtual void setVerticalSync(bool on) = 0;
    virtual bool isVerticalSync() const = 0;
    // Frames per second of the display, rounded up rather than down: a loop held to it never waits
    // past a swap that does wait for the display. 60 where the platform cannot tell.
    virtual double getRefreshRate() const { return 60; }
    // True where the platform itself holds every frame to the display's refresh (a browser's
    // animation callback), so that the loop must not wait as well. A swap under vertical sync is no
    // such promise: drivers and virtual displays may ignore the swap interval.
    virtual bool pacesFrames() const { return false; }
    virtual void setFullscreen(bool on) = 0; // back to the same windowed place and size when turned off
    void toggleFullscreen() { setFullscreen(!isFullscreen()); }
    virtual bool isFullscreen() const = 0;

    // Calls frame once a frame until it returns false. The desktop does it in a loop and returns
    // when it is over; a browser calls it from its animation callback, so there this returns at
    // once and the frames come later, on the same thread.
    virtual void runFrames(const std::function<bool()>& frame) {
        while (frame()) {
        }
    }
};
