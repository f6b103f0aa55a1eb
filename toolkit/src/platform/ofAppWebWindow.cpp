#include "ofAppWebWindow.h"

#include <cmath>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "ofConstants.h"
#include "ofEvents.h"
#include "ofLog.h"
#include "platform/ofPlatform.h"

namespace {
const char* const kCanvas = "#canvas";

// The frames the browser calls, kept apart from the window, which the last frame destroys.
std::shared_ptr<std::function<bool()>> frames;

void onAnimationFrame() {
    const auto keep = frames;
    if (!keep || (*keep)()) return;
    frames.reset();
    emscripten_cancel_main_loop();
    emscripten_force_exit(0); // the page hears that the program has ended, and says so
}

// Where the canvas's top-left corner is on the page, in CSS pixels, into left and top: mouse events
// outside it (a drag that leaves the canvas, a release beside it) still need the canvas's
// coordinates. One look at the page's layout for both.
EM_JS(void, canvasCorner, (double* left, double* top), {
    const corner = document.querySelector('#canvas').getBoundingClientRect();
    HEAPF64[left >> 3] = corner.left;
    HEAPF64[top >> 3] = corner.top;
});

// The browser's full screen for the canvas, on or off. Going there needs the user's recent input
// (a press of t), which the page still has just after such a press, and a page that may (one in a
// frame may not). A refusal is noted for fullscreenRefused, so that it shows as the program's
// warning rather than as an error of the page.
EM_JS(void, askFullscreen, (int on), {
    if (on && !document.fullscreenEnabled) {
        Module.fullscreenRefused = true;
        return;
    }
    const asked = on ? document.querySelector('#canvas').requestFullscreen() : document.exitFullscreen();
    asked.catch(function() { Module.fullscreenRefused = true; });
});
EM_JS(int, fullscreenRefused, (), {
    const refused = Module.fullscreenRefused;
    Module.fullscreenRefused = false;
    return refused ? 1 : 0;
});

bool browserFullscreen() {
    EmscriptenFullscreenChangeEvent status;
    return emscripten_get_fullscreen_status(&status) == EMSCRIPTEN_RESULT_SUCCESS && status.isFullscreen;
}

// The code point of a key that types one printable character, or 0.
int typedCharacter(const char* key) {
    const auto* s = reinterpret_cast<const unsigned char*>(key);
    int length = 0, code = 0;
    if (s[0] < 0x80) {
        code = s[0], length = 1;
    } else if ((s[0] & 0xE0) == 0xC0) {
        code = s[0] & 0x1F, length = 2;
    } else if ((s[0] & 0xF0) == 0xE0) {
        code = s[0] & 0x0F, length = 3;
    } else if ((s[0] & 0xF8) == 0xF0) {
        code = s[0] & 0x07, length = 4;
    } else {
        return 0;
    }
    for (int i = 1; i < length; ++i) {
        if ((s[i] & 0xC0) != 0x80) return 0;
        code = code << 6 | (s[i] & 0x3F);
    }
    return s[length] == 0 && code >= 32 && code != 127 ? code : 0;
}

// Keys that type no character, as the toolkit's codes; 0 for the others.
int specialKey(const std::string& key) {
    static const std::map<std::string, int> keys = {
        {"Escape", OF_KEY_ESC},     {"Enter", OF_KEY_RETURN},       {"Backspace", OF_KEY_BACKSPACE},
        {"Tab", OF_KEY_TAB},        {"Delete", OF_KEY_DEL},         {"ArrowLeft", OF_KEY_LEFT},
        {"ArrowUp", OF_KEY_UP},     {"ArrowRight", OF_KEY_RIGHT},   {"ArrowDown", OF_KEY_DOWN},
        {"PageUp", OF_KEY_PAGE_UP}, {"PageDown", OF_KEY_PAGE_DOWN}, {"Home", OF_KEY_HOME},
        {"End", OF_KEY_END},        {"Insert", OF_KEY_INSERT},
    };
    const auto at = keys.find(key);
    if (at != keys.end()) return at->second;
    if (key.size() >= 2 && key[0] == 'F' && key.find_first_not_of("0123456789", 1) == std::string::npos) {
        const int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 25) return OF_KEY_F1 + n - 1;
    }
    return 0;
}

// The page's buttons (0 left, 1 middle, 2 right) as the toolkit's (0 left, 1 right, 2 middle).
int toolkitButton(int domButton) {
    switch (domButton) {
    case 1: return 2;
    case 2: return 1;
    default: return domButton;
    }
}
} // namespace

std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow() { return std::make_unique<ofAppWebWindow>(); }

ofAppWebWindow::~ofAppWebWindow() { close(); }

bool ofAppWebWindow::setup(const ofWindowSettings& settings) {
    if (emscripten_set_element_css_size(kCanvas, settings.width, settings.height) != EMSCRIPTEN_RESULT_SUCCESS) {
        ofLog(OF_LOG_ERROR, "ofAppWebWindow: the page has no canvas %s to draw in", kCanvas);
        return false;
    }
    followCanvasSize();

    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // an opaque canvas, as a window is
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0) {
        ofLog(OF_LOG_ERROR, "ofAppWebWindow: no WebGL 1 context for a %dx%d canvas", settings.width, settings.height);
        return false;
    }
    context = int(handle);
    emscripten_webgl_make_context_current(handle);
    if (settings.windowMode == OF_FULLSCREEN) {
        ofLog(OF_LOG_NOTICE, "ofAppWebWindow: a page goes full screen only when the user asks (t)");
    }

    // Keys on the whole page, which has nothing else to type into; presses on the canvas only;
    // moves and releases anywhere, so that a drag that leaves the canvas goes on and ends.
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyUp);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouseDown);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseMove);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseUp);
    emscripten_set_mouseenter_callback(kCanvas, this, EM_TRUE, onMouseEnter);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, onMouseEnter);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, onWheel);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onFullscreenChange);
    return true;
}

void ofAppWebWindow::close() {
    if (!context) return;
    emscripten_html5_remove_all_event_listeners();
    // The page's own line, below the canvas, says that the program has stopped.
    if (browserFullscreen()) askFullscreen(false);
    emscripten_webgl_destroy_context(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context));
    context = 0;
}

void ofAppWebWindow::pollEvents() {
    if (fullscreenSwitching && fullscreenRefused()) {
        fullscreenSwitching = false;
        ofLog(OF_LOG_WARNING, "ofAppWebWindow: the browser refused to %s full screen",
              fullscreenWanted ? "go to" : "leave");
        fullscreenWanted = browserFullscreen();
    }
    followCanvasSize();
}

void ofAppWebWindow::followCanvasSize() {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
    pixelRatio = emscripten_get_device_pixel_ratio();
    const int fbWidth = int(std::lround(cssWidth * pixelRatio));
    const int fbHeight = int(std::lround(cssHeight * pixelRatio));
    if (fbWidth != framebufferWidth || fbHeight != framebufferHeight) {
        emscripten_set_canvas_element_size(kCanvas, fbWidth, fbHeight);
        framebufferWidth = fbWidth;
        framebufferHeight = fbHeight;
    }
    const int cssW = int(std::lround(cssWidth)), cssH = int(std::lround(cssHeight));
    if (cssW != width || cssH != height) {
        const bool resized = width != 0;
        width = cssW;
        height = cssH;
        if (resized) ofNotifyWindowResized(width, height);
    }
}

void ofAppWebWindow::setSize(int w, int h) {
    emscripten_set_element_css_size(kCanvas, w, h);
    followCanvasSize();
}

void ofAppWebWindow::setFullscreen(bool on) {
    fullscreenWanted = on;
    if (!fullscreenSwitching) switchFullscreen();
}

void ofAppWebWindow::switchFullscreen() {
    if (fullscreenWanted == browserFullscreen()) return;
    fullscreenSwitching = true;
    askFullscreen(fullscreenWanted);
}

int ofAppWebWindow::onFullscreenChange(int, const EmscriptenFullscreenChangeEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    if (self->fullscreenSwitching) {
        self->fullscreenSwitching = false;
        self->switchFullscreen(); // t was pressed again meanwhile
    } else {
        self->fullscreenWanted = event->isFullscreen; // the browser's own doing, as with its Escape
    }
    return EM_FALSE;
}

void ofAppWebWindow::runFrames(const std::function<bool()>& frame) {
    frames = std::make_shared<std::function<bool()>>(frame);
    emscripten_set_main_loop(onAnimationFrame, 0, EM_FALSE); // 0 frames a second: the animation callback
}

void ofAppWebWindow::placeCursor(const EmscriptenMouseEvent& event) {
    double left = 0, top = 0;
    canvasCorner(&left, &top);
    cursorX = float(double(event.clientX) - left);
    cursorY = float(double(event.clientY) - top);
}

int ofAppWebWindow::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    if (event->ctrlKey || event->metaKey) return EM_FALSE; // the browser's shortcuts stay the browser's
    if (const int special = specialKey(event->key)) {
        ofNotifyKeyPressed(special);
        return special < OF_KEY_F1; // F5, F11, F12 still do what the browser does with them
    }
    const int typed = typedCharacter(event->key);
    if (!typed) return EM_FALSE;
    self->keyChars[event->code] = typed;
    ofNotifyKeyPressed(typed);
    return EM_TRUE;
}

int ofAppWebWindow::onKeyUp(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    if (const int special = specialKey(event->key)) {
        ofNotifyKeyReleased(special);
        return EM_FALSE;
    }
    const auto at = self->keyChars.find(event->code);
    if (at == self->keyChars.end()) return EM_FALSE;
    const int typed = at->second;
    self->keyChars.erase(at);
    ofNotifyKeyReleased(typed);
    return EM_TRUE;
}

int ofAppWebWindow::onMouseDown(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    self->placeCursor(*event);
    const int button = toolkitButton(event->button);
    self->buttonsDown |= 1 << button;
    self->lastButton = button;
    ofNotifyMousePressed(self->cursorX, self->cursorY, button);
    return EM_TRUE; // no text selection starts, no menu
}

int ofAppWebWindow::onMouseMove(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    self->placeCursor(*event);
    if (self->buttonsDown) {
        ofNotifyMouseDragged(self->cursorX, self->cursorY, self->lastButton);
    } else if (self->cursorX >= 0 && self->cursorY >= 0 && self->cursorX < self->width &&
               self->cursorY < self->height) {
        ofNotifyMouseMoved(self->cursorX, self->cursorY); // a window hears of moves over it only
    }
    return EM_FALSE;
}

int ofAppWebWindow::onMouseUp(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const int button = toolkitButton(event->button);
    if (!(self->buttonsDown & (1 << button))) return EM_FALSE; // pressed somewhere else on the page
    self->placeCursor(*event);
    self->buttonsDown &= ~(1 << button);
    ofNotifyMouseReleased(self->cursorX, self->cursorY, button);
    return EM_TRUE;
}

int ofAppWebWindow::onMouseEnter(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    self->placeCursor(*event);
    if (type == EMSCRIPTEN_EVENT_MOUSEENTER) {
        ofNotifyMouseEntered(self->cursorX, self->cursorY);
    } else {
        ofNotifyMouseExited(self->cursorX, self->cursorY);
    }
    return EM_FALSE;
}

int ofAppWebWindow::onWheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    // Lines, as a desktop wheel reports them, up positive; the page measures pixels, down positive.
    const double perLine = event->deltaMode == DOM_DELTA_PIXEL ? 100 : 1;
    ofNotifyMouseScrolled(self->cursorX, self->cursorY, float(-event->deltaX / perLine),
                          float(-event->deltaY / perLine));
    return EM_TRUE;
}
