#include "ofAppGLFWWindow.h"

#include <GLFW/glfw3.h>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <utility>

#include "ofEvents.h"
#include "ofLog.h"
#include "platform/ofPlatform.h"
// Last: Xlib's macros (None, Status, ...) would meet the names above.
#define GLFW_EXPOSE_NATIVE_X11
#define GLFW_EXPOSE_NATIVE_GLX
#include <GLFW/glfw3native.h>

namespace {
// Long enough for a window manager to have applied a switch to or from full screen.
constexpr double kSwitchSettleSeconds = 0.5;
// The largest side of a window made before its context can be asked what it draws, within what
// the desktop contexts of today hold (8192 and more). Once the context can be asked, the window is
// brought to the size asked for, as far as the context holds it.
constexpr int kSafeWindowSide = 8192;

void onGlfwError(int code, const char* description) { ofLog(OF_LOG_ERROR, "GLFW error %d: %s", code, description); }

// Another client may destroy the window (xdotool windowclose): X then answers every request on it
// with BadWindow or BadDrawable, and Xlib's own handler ends the process with status 1. Here that
// ends the loop as a close does. GLFW sets Xlib's handler back after each of its own sections, so
// this one is put back before each call that reaches the window.
bool windowDestroyedByAnother = false;
int onXError(Display* display, XErrorEvent* error) {
    if (windowDestroyedByAnother) return 0; // what the gone window's last requests answer (GLX's too)
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        ofLog(OF_LOG_NOTICE, "ofAppGLFWWindow: the window was destroyed by another client; closing");
        windowDestroyedByAnother = true;
        return 0;
    }
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    ofLog(OF_LOG_ERROR, "ofAppGLFWWindow: X error %s (request %d)", text, int(error->request_code));
    return 0;
}
void keepXErrorHandler() { XSetErrorHandler(onXError); }

ofAppGLFWWindow* owner(GLFWwindow* w) { return static_cast<ofAppGLFWWindow*>(glfwGetWindowUserPointer(w)); }

// Keys that type no character, as the toolkit's codes; 0 for keys that type one.
int specialKey(int key) {
    switch (key) {
    case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
    case GLFW_KEY_ENTER:
    case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
    case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
    case GLFW_KEY_TAB: return OF_KEY_TAB;
    case GLFW_KEY_DELETE: return OF_KEY_DEL;
    case GLFW_KEY_LEFT: return OF_KEY_LEFT;
    case GLFW_KEY_UP: return OF_KEY_UP;
    case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
    case GLFW_KEY_DOWN: return OF_KEY_DOWN;
    case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
    case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
    case GLFW_KEY_HOME: return OF_KEY_HOME;
    case GLFW_KEY_END: return OF_KEY_END;
    case GLFW_KEY_INSERT: return OF_KEY_INSERT;
    default: break;
    }
    if (key >= GLFW_KEY_F1 && key <= GLFW_KEY_F25) return OF_KEY_F1 + (key - GLFW_KEY_F1);
    return 0;
}
// A program started with a standard stream closed gives that number to the next file it opens:
// the X connection would become standard output, and the first log line would go into it.
// So each closed one is opened on /dev/null before anything else is; the lowest free number is
// the one it then gets, since those below are open by then.
void openClosedStandardStreams() {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) close(opened);
    }
}
struct Size {
    int width = 0, height = 0;
};
// A window that another client destroyed has no size: GLFW's answer is then whatever its failed
// request left behind, so the last frame before the loop ends is drawn at 1x1.
Size known(Size s) { return windowDestroyedByAnother ? Size{1, 1} : s; }
Size windowSize(GLFWwindow* w) {
    Size s;
    glfwGetWindowSize(w, &s.width, &s.height);
    return known(s);
}
} // namespace

std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow() { return std::make_unique<ofAppGLFWWindow>(); }

ofAppGLFWWindow::~ofAppGLFWWindow() { close(); }

bool ofAppGLFWWindow::setup(const ofWindowSettings& settings) {
    openClosedStandardStreams(); // before GLFW opens the display connection
    glfwSetErrorCallback(onGlfwError);
    if (!glfwInit()) {
        ofLog(OF_LOG_ERROR, "ofAppGLFWWindow: GLFW could not start (is there a display?)");
        return false;
    }
    keepXErrorHandler();
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    // Made hidden and shown once its size is bounded: a window another client finds at once and
    // makes as large as X allows (32767 a side) must not reach the context's first frame.
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);

    GLFWmonitor* monitor = settings.windowMode == OF_FULLSCREEN ? glfwGetPrimaryMonitor() : nullptr;
    const int safeWidth = std::min(settings.width, kSafeWindowSide);
    const int safeHeight = std::min(settings.height, kSafeWindowSide);
    // glibc's name of this program's file: a sketch's window is called after the sketch.
    const std::string title = settings.title.empty() ? program_invocation_short_name : settings.title;
    window = glfwCreateWindow(safeWidth, safeHeight, title.c_str(), monitor, nullptr);
    if (!window) {
        ofLog(OF_LOG_ERROR, "ofAppGLFWWindow: no %dx%d window with an OpenGL 2.1 context", settings.width,
              settings.height);
        return false;
    }
    fullscreen = monitor != nullptr;
    glfwGetWindowPos(window, &windowedX, &windowedY);

    glfwSetWindowUserPointer(window, this);
    glfwSetKeyCallback(window, onKey);
    glfwSetCharCallback(window, onChar);
    glfwSetCursorPosCallback(window, onCursorPos);
    glfwSetMouseButtonCallback(window, onMouseButton);
    glfwSetScrollCallback(window, onScroll);
    glfwSetCursorEnterCallback(window, onCursorEnter);
    glfwSetWindowSizeCallback(window, onWindowSize);
    glfwSetDropCallback(window, onDrop);

    const Size made = windowSize(window);
    if (!fullscreen && (made.width > safeWidth || made.height > safeHeight)) {
        glfwSetWindowSize(window, safeWidth, safeHeight);
    }
    glfwMakeContextCurrent(window);
    makeDrawable();
    setVerticalSync(true);
    readLimits();
    readRefreshRate();
    windowedWidth = std::min(settings.width, maxWidth);
    windowedHeight = std::min(settings.height, maxHeight);
    if (windowedWidth < settings.width || windowedHeight < settings.height) {
        ofLog(OF_LOG_WARNING, "ofAppGLFWWindow: a %dx%d window is more than this context can draw, made %dx%d",
              settings.width, settings.height, windowedWidth, windowedHeight);
    }
    allowUpTo(windowedWidth, windowedHeight);
    Size now = windowSize(window);
    if (!fullscreen && (now.width != windowedWidth || now.height != windowedHeight)) {
        glfwSetWindowSize(window, windowedWidth, windowedHeight);
        now = {windowedWidth, windowedHeight};
    }
    fitDrawable(now.width, now.height);
    if (settings.visible) glfwShowWindow(window);
    return true;
}

void ofAppGLFWWindow::close() {
    if (!window) return;
    keepXErrorHandler();
    glfwMakeContextCurrent(nullptr); // lets go of the drawable too
    if (drawable && !windowDestroyedByAnother) XDestroyWindow(glfwGetX11Display(), drawable);
    drawable = 0;
    glfwDestroyWindow(window);
    window = nullptr;
    keepXErrorHandler(); // the destroyed window's errors come with the last requests
    glfwTerminate();
    windowDestroyedByAnother = false;
}

void ofAppGLFWWindow::flushDrawing() { glFlush(); }
void ofAppGLFWWindow::swapBuffers() {
    keepXErrorHandler();
    glXSwapBuffers(glfwGetX11Display(), drawable);
}
void ofAppGLFWWindow::pollEvents() {
    keepXErrorHandler();
    glfwPollEvents();
}
bool ofAppGLFWWindow::shouldClose() const { return windowDestroyedByAnother || glfwWindowShouldClose(window); }

void ofAppGLFWWindow::readLimits() {
    // Drivers keep a window's colour buffers as textures (llvmpipe does) and draw them through the
    // viewport, so a framebuffer beyond either limit crashes inside the driver.
    GLint viewport[2] = {0, 0}, texture = 0;
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &texture);
    const auto limit = [texture](GLint side) {
        return side > 0 && texture > 0 ? std::min(side, texture) : kSafeWindowSide;
    };
    // On X a window's pixels are its framebuffer's.
    maxWidth = limit(viewport[0]);
    maxHeight = limit(viewport[1]);
}

void ofAppGLFWWindow::allowUpTo(int width, int height) {
    // The screens' extent: every monitor's place and size, as they lie side by side.
    int count = 0, right = 0, bottom = 0;
    GLFWmonitor** monitors = glfwGetMonitors(&count);
    for (int i = 0; i < count; ++i) {
        const GLFWvidmode* mode = glfwGetVideoMode(monitors[i]);
        int x = 0, y = 0;
        glfwGetMonitorPos(monitors[i], &x, &y);
        if (mode) right = std::max(right, x + mode->width), bottom = std::max(bottom, y + mode->height);
    }
    if (right < 1 || bottom < 1) right = bottom = kSafeWindowSide; // no monitor to ask
    allowedWidth = std::min(maxWidth, std::max(right, width));
    allowedHeight = std::min(maxHeight, std::max(bottom, height));
    // A window manager keeps to these; without one, beginFrame and onWindowSize take back the rest.
    glfwSetWindowSizeLimits(window, GLFW_DONT_CARE, GLFW_DONT_CARE, allowedWidth, allowedHeight);
}

void ofAppGLFWWindow::readRefreshRate() {
    GLFWmonitor* monitor = glfwGetWindowMonitor(window);
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    // GLFW rounds the rate to whole hertz, and the display may run up to half a hertz faster.
    refreshRate = mode && mode->refreshRate > 0 ? mode->refreshRate + 0.5 : 60;
}

void ofAppGLFWWindow::makeDrawable() {
    Display* display = glfwGetX11Display();
    const Window outer = glfwGetX11Window(window);
    XWindowAttributes outerAttributes;
    XGetWindowAttributes(display, outer, &outerAttributes);
    // The X server hands a request of another client to configure a child of outer to the one
    // client that asked for its substructure's redirection, this program, and carries it out only
    // for that client's own requests.
    XSelectInput(display, outer, outerAttributes.your_event_mask | SubstructureRedirectMask);
    XSetWindowAttributes attributes{};
    attributes.background_pixmap = None; // what the context draws, never cleared by the server first
    attributes.colormap = outerAttributes.colormap;
    drawableWidth = std::clamp(outerAttributes.width, 1, kSafeWindowSide);
    drawableHeight = std::clamp(outerAttributes.height, 1, kSafeWindowSide);
    // It selects no events: they go on to outer, GLFW's window, in outer's coordinates.
    drawable =
        XCreateWindow(display, outer, 0, 0, unsigned(drawableWidth), unsigned(drawableHeight), 0, outerAttributes.depth,
                      InputOutput, outerAttributes.visual, CWBackPixmap | CWColormap, &attributes);
    XMapWindow(display, drawable);
    glXMakeCurrent(display, drawable, glfwGetGLXContext(window));
}

void ofAppGLFWWindow::fitDrawable(int width, int height) {
    width = std::clamp(width, 1, allowedWidth);
    height = std::clamp(height, 1, allowedHeight);
    if (width == drawableWidth && height == drawableHeight) return;
    keepXErrorHandler();
    XResizeWindow(glfwGetX11Display(), drawable, unsigned(width), unsigned(height));
    drawableWidth = width;
    drawableHeight = height;
}

ofWindowSize ofAppGLFWWindow::beginFrame() {
    Size now = windowSize(window);
    if (takeBackOversize(now.width, now.height)) now = windowSize(window);
    fitDrawable(now.width, now.height);
    return {now.width, now.height, getFramebufferWidth(), getFramebufferHeight()};
}

int ofAppGLFWWindow::getWidth() const { return windowSize(window).width; }
int ofAppGLFWWindow::getHeight() const { return windowSize(window).height; }
int ofAppGLFWWindow::getFramebufferWidth() const { return known({drawableWidth, drawableHeight}).width; }
int ofAppGLFWWindow::getFramebufferHeight() const { return known({drawableWidth, drawableHeight}).height; }

void ofAppGLFWWindow::setSize(int width, int height) {
    if (width < 1 || height < 1) {
        ofLog(OF_LOG_WARNING, "ofAppGLFWWindow: size %dx%d refused, a window is at least 1x1", width, height);
        return;
    }
    if (width > maxWidth || height > maxHeight) {
        ofLog(OF_LOG_WARNING, "ofAppGLFWWindow: size %dx%d is more than this context can draw, made %dx%d", width,
              height, std::min(width, maxWidth), std::min(height, maxHeight));
        width = std::min(width, maxWidth);
        height = std::min(height, maxHeight);
    }
    allowUpTo(width, height);
    glfwSetWindowSize(window, width, height);
    fitDrawable(width, height);
    if (!fullscreen) {
        windowedWidth = width;
        windowedHeight = height;
    }
}

void ofAppGLFWWindow::setVerticalSync(bool on) {
    glfwSwapInterval(on ? 1 : 0);
    // GLFW sets this extension's interval on its own window's drawable, not on the one drawn into.
    if (glfwExtensionSupported("GLX_EXT_swap_control")) {
        const auto setInterval = reinterpret_cast<PFNGLXSWAPINTERVALEXTPROC>(glfwGetProcAddress("glXSwapIntervalEXT"));
        if (setInterval) setInterval(glfwGetX11Display(), drawable, on ? 1 : 0);
    }
    verticalSync = on;
}

void ofAppGLFWWindow::setFullscreen(bool on) {
    if (on == fullscreen) return;
    if (on) {
        GLFWmonitor* monitor = glfwGetPrimaryMonitor();
        const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
        if (!mode) {
            ofLog(OF_LOG_WARNING, "ofAppGLFWWindow: no monitor to go full screen on");
            return;
        }
        // A window manager applies a switch some time after it is asked for, and until then the
        // window reports a place and size on the way to or from full screen, not the user's. So
        // the windowed ones are read only once the last switch is a while ago, and a full-screen
        // size (what a slower window manager still shows) is never taken for a windowed one.
        const Size now = windowSize(window);
        const bool settled = glfwGetTime() - lastSwitchTime >= kSwitchSettleSeconds;
        const bool fullscreenSized = now.width == mode->width && now.height == mode->height;
        if (settled && !fullscreenSized) {
            windowedWidth = now.width;
            windowedHeight = now.height;
            glfwGetWindowPos(window, &windowedX, &windowedY);
        }
        glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
    } else {
        glfwSetWindowMonitor(window, nullptr, windowedX, windowedY, windowedWidth, windowedHeight, 0);
    }
    fullscreen = on;
    lastSwitchTime = glfwGetTime();
    readRefreshRate();
}

void ofAppGLFWWindow::onKey(GLFWwindow* w, int key, int, int action, int) {
    ofAppGLFWWindow* self = owner(w);
    const int special = specialKey(key);
    if (action == GLFW_PRESS || action == GLFW_REPEAT) {
        if (special) {
            self->input.keyPressed(key, special);
        } else {
            self->pendingKey = key; // its character follows in onChar
        }
    } else if (action == GLFW_RELEASE) {
        self->input.keyReleased(key);
    }
}

void ofAppGLFWWindow::onChar(GLFWwindow* w, unsigned int codepoint) {
    ofAppGLFWWindow* self = owner(w);
    if (self->pendingKey == -1) {
        self->input.characterTyped(int(codepoint));
    } else {
        self->input.keyPressed(self->pendingKey, int(codepoint));
    }
    self->pendingKey = -1;
}

void ofAppGLFWWindow::onCursorPos(GLFWwindow* w, double x, double y) {
    owner(w)->input.cursorMoved(float(x), float(y));
}

void ofAppGLFWWindow::onMouseButton(GLFWwindow* w, int button, int action, int) {
    ofAppGLFWWindow* self = owner(w);
    if (action == GLFW_PRESS) {
        self->input.buttonPressed(button);
    } else {
        self->input.buttonReleased(button);
    }
}

void ofAppGLFWWindow::onScroll(GLFWwindow* w, double dx, double dy) { owner(w)->input.scrolled(float(dx), float(dy)); }

void ofAppGLFWWindow::onCursorEnter(GLFWwindow* w, int entered) { owner(w)->input.cursorEntered(entered); }

bool ofAppGLFWWindow::takeBackOversize(int width, int height) {
    if (fullscreen || (width <= allowedWidth && height <= allowedHeight)) return false;
    const int keptWidth = std::min(width, allowedWidth), keptHeight = std::min(height, allowedHeight);
    // Taken back before its event came, the same size comes again with the event.
    if (width != oversizeWidth || height != oversizeHeight) {
        ofLog(OF_LOG_WARNING, "ofAppGLFWWindow: resized to %dx%d, more than the screens show, back to %dx%d", width,
              height, keptWidth, keptHeight);
        oversizeWidth = width;
        oversizeHeight = height;
    }
    glfwSetWindowSize(window, keptWidth, keptHeight);
    return true;
}

void ofAppGLFWWindow::onWindowSize(GLFWwindow* w, int width, int height) {
    ofAppGLFWWindow* self = owner(w);
    // The app hears only of the size the window is brought to. The event may be one of the
    // program's own sizes, come after a later one: the window's size now is what counts.
    const Size now = windowSize(w);
    if (self->takeBackOversize(now.width, now.height)) return;
    self->fitDrawable(now.width, now.height);
    self->oversizeWidth = self->oversizeHeight = 0;
    ofNotifyWindowResized(width, height);
}

void ofAppGLFWWindow::onDrop(GLFWwindow* w, int count, const char** paths) {
    ofAppGLFWWindow* self = owner(w);
    ofDragInfo info;
    info.files.assign(paths, paths + count);
    // GLFW gives a drop no place of its own: the last cursor position it reported stands for it.
    info.position = {self->input.getCursorX(), self->input.getCursorY()};
    ofNotifyDragEvent(std::move(info));
}
