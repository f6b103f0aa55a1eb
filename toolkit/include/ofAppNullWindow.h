#pragma once

#include "ofAppBaseWindow.h"

// A window of no platform, as GLFW's null platform: no display, no context, nothing shown. It
// keeps the size, vertical sync and full screen it is given; the renderer stays on its null
// backend, so frames run and draw into the batch without a display (ofNullPlatform).
class ofAppNullWindow : public ofAppBaseWindow {
  public:
    // Of the given size before setup, which sets the size asked for; ofWindowSettings' by default.
    explicit ofAppNullWindow(int width = ofWindowSettings().width, int height = ofWindowSettings().height);

    bool setup(const ofWindowSettings& settings) override;
    void close() override { closed = true; }
    void swapBuffers() override {}
    void pollEvents() override {}
    bool shouldClose() const override { return closed; }

    int getWidth() const override { return width; }              // window pixels, as set
    int getHeight() const override { return height; }            // window pixels, as set
    int getFramebufferWidth() const override { return width; }   // one framebuffer pixel a window pixel
    int getFramebufferHeight() const override { return height; } // the same
    void setSize(int w, int h) override;

    void setVerticalSync(bool on) override { verticalSync = on; }
    bool isVerticalSync() const override { return verticalSync; }
    void setFullscreen(bool on) override { fullscreen = on; } // the size stays: there is no screen
    bool isFullscreen() const override { return fullscreen; }

  private:
    int width, height; // window pixels
    bool verticalSync = false;
    bool fullscreen = false;
    bool closed = false; // close was called
};
