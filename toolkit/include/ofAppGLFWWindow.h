#pragma once

#include "ofAppBaseWindow.h"
#include "ofWindowInput.h"

struct GLFWwindow;
struct GLFWmonitor;

// The desktop's window: GLFW's, with an OpenGL 2.1 context. Input arrives through ofNotify...
// while pollEvents runs.
class ofAppGLFWWindow final : public ofAppBaseWindow {
  public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow() override;
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    bool setup(const ofWindowSettings& settings) override;
    void close() override;

    // Takes back a size another client gave the window beyond what the screens show (without a
    // window manager, any client can resize it), and brings the drawable to the window's size
    // within that. Here, before the frame's first GL call, and not only when the resize's event comes.
    ofWindowSize beginFrame() override;
    void flushDrawing() override;
    void swapBuffers() override;
    void pollEvents() override;
    bool shouldClose() const override;

    int getWidth() const override;
    int getHeight() const override;
    int getFramebufferWidth() const override;
    int getFramebufferHeight() const override;
    void setSize(int width, int height) override;

    void setVerticalSync(bool on) override;
    bool isVerticalSync() const override { return verticalSync; }
    double getRefreshRate() const override { return refreshRate; }
    void setFullscreen(bool on) override;
    bool isFullscreen() const override { return fullscreen; }

  private:
    // The context draws into a child window of GLFW's, which only this program can size: the
    // driver reads its drawable's size from the X server when it draws, and another client's
    // resize of GLFW's window may come at any moment before that read, beyond what it draws.
    void makeDrawable(); // once the context is current, at GLFW's window's size; makes it current there
    // To GLFW's window's size, width x height window pixels, within what another client may make it.
    void fitDrawable(int width, int height);
    void readLimits();      // the largest window the context can draw, once it is current
    void readRefreshRate(); // of the monitor the window is on, or the primary one
    // What another client may make the window: up to the screens, or to what the program itself
    // asked for (width x height) when that is more, and never beyond what the context draws.
    void allowUpTo(int width, int height);
    // Whether width x height window pixels are more than allowed; if so, the window is brought
    // back within that, with a warning once for each such size.
    bool takeBackOversize(int width, int height);
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursorPos(GLFWwindow* w, double x, double y);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onScroll(GLFWwindow* w, double dx, double dy);
    static void onCursorEnter(GLFWwindow* w, int entered);
    static void onWindowSize(GLFWwindow* w, int width, int height);
    static void onDrop(GLFWwindow* w, int count, const char** paths);

    GLFWwindow* window = nullptr;
    unsigned long drawable = 0;                // the X window drawn into, a child of window's; see makeDrawable
    int drawableWidth = 0, drawableHeight = 0; // its size, framebuffer pixels, as last set
    int maxWidth = 0, maxHeight = 0;           // window pixels whose framebuffer the context can still draw
    int allowedWidth = 0, allowedHeight = 0;   // window pixels another client may resize it to (allowUpTo)
    int oversizeWidth = 0, oversizeHeight = 0; // the last size taken back, until one within it comes
    bool verticalSync = false;
    double refreshRate = 60; // frames per second, as getRefreshRate gives it
    bool fullscreen = false;
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0; // to come back to
    double lastSwitchTime = -1e9; // glfwGetTime() seconds of the last switch to or from full screen
    ofWindowInput input;          // the cursor, the buttons and keys held
    int pendingKey = -1;          // the key whose character the next char callback brings
};
