#pragma once

#include <string>

#include "ofConstants.h"

struct GLFWwindow;
struct GLFWmonitor;

struct ofWindowSettings {
    int width = 1024; // window pixels
    int height = 768; // window pixels
    ofWindowMode windowMode = OF_WINDOW;
    bool visible = true; // tests draw into hidden windows
    std::string title = "sandbox";
};

// The one window, its OpenGL 2.1 context and its input, on GLFW. Input arrives through
// ofNotify... while pollEvents runs.
class ofAppGLFWWindow {
  public:
    ofAppGLFWWindow() = default;
    ~ofAppGLFWWindow();
    ofAppGLFWWindow(const ofAppGLFWWindow&) = delete;
    ofAppGLFWWindow& operator=(const ofAppGLFWWindow&) = delete;

    // False, with the reason logged, when there is no display, no suitable context, or the renderer
    // cannot draw in it.
    bool setup(const ofWindowSettings& settings);
    void close();

    void swapBuffers();
    void pollEvents();
    bool shouldClose() const;

    int getWidth() const;  // window pixels
    int getHeight() const; // window pixels
    int getFramebufferWidth() const;
    int getFramebufferHeight() const;
    void setSize(int width, int height);

    void setVerticalSync(bool on);
    void setFullscreen(bool on); // back to the same windowed place and size when turned off
    void toggleFullscreen() { setFullscreen(!fullscreen); }
    bool isFullscreen() const { return fullscreen; }

  private:
    static void onKey(GLFWwindow* w, int key, int scancode, int action, int mods);
    static void onChar(GLFWwindow* w, unsigned int codepoint);
    static void onCursorPos(GLFWwindow* w, double x, double y);
    static void onMouseButton(GLFWwindow* w, int button, int action, int mods);
    static void onScroll(GLFWwindow* w, double dx, double dy);
    static void onCursorEnter(GLFWwindow* w, int entered);
    static void onWindowSize(GLFWwindow* w, int width, int height);
    static void onDrop(GLFWwindow* w, int count, const char** paths);

    GLFWwindow* window = nullptr;
    bool fullscreen = false;
    int windowedX = 0, windowedY = 0, windowedWidth = 0, windowedHeight = 0; // to come back to
    double lastSwitchTime = -1e9;    // glfwGetTime() seconds of the last switch to or from full screen
    double cursorX = 0, cursorY = 0; // the last cursor position, carried by presses and releases
    int buttonsDown = 0;             // bit per button; a move with any down is a drag
    int lastButton = 0;
    int pendingKey = -1;    // the key whose character the next char callback brings
    int keyChars[512] = {}; // the character each held key typed, for its release
};
