#pragma once

#include "ofAppBaseWindow.h"

// A 64x64 window of no platform, for tests of the frame loop: no display, no context, nothing
// drawn. Tests override what they watch.
class NoPlatformWindow : public ofAppBaseWindow {
  public:
    bool setup(const ofWindowSettings&) override { return true; }
    void close() override {}
    void swapBuffers() override {}
    void pollEvents() override {}
    bool shouldClose() const override { return false; }
    int getWidth() const override { return 64; }
    int getHeight() const override { return 64; }
    int getFramebufferWidth() const override { return 64; }
    int getFramebufferHeight() const override { return 64; }
    void setSize(int, int) override {}
    void setVerticalSync(bool) override {}
    bool isVerticalSync() const override { return false; }
    void setFullscreen(bool) override {}
    bool isFullscreen() const override { return false; }
};
