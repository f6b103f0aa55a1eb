#include "ofAppWebWindow.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cmath>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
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

// Where the canvas is on the page, in CSS pixels: the corner and size of the box it covers, and the
// quarter turns clockwise the page shows it at (its style's --quarter-turns), in one look at the
// layout. Events outside it (a drag that leaves the canvas, a release beside it) still need its
// coordinates.
EM_JS(void, readCanvasBox, (double* box), {
    const canvas = document.querySelector('#canvas');
    const rect = canvas.getBoundingClientRect();
    const turns = parseInt(getComputedStyle(canvas).getPropertyValue('--quarter-turns'), 10) || 0;
    HEAPF64.set([ rect.left, rect.top, rect.width, rect.height, ((turns % 4) + 4) % 4 ], box >> 3);
});

struct CanvasBox {
    double left = 0, top = 0, width = 0, height = 0; // CSS pixels of the page, as it shows the canvas
    int quarterTurns = 0;                            // 0 to 3, clockwise
    // The canvas's own CSS size, before the turn.
    double cssWidth() const { return quarterTurns % 2 ? height : width; }
    double cssHeight() const { return quarterTurns % 2 ? width : height; }
};

CanvasBox canvasBox() {
    double box[5] = {0, 0, 0, 0, 0};
    readCanvasBox(box);
    return {box[0], box[1], box[2], box[3], int(box[4])};
}

// The browser pans, zooms, or makes mouse events of a touch that the page lets through. One it has
// taken for itself already (a scroll under way, another finger's gesture) cannot be cancelled, and
// trying earns a console warning: only the cancelable ones are.
EM_JS(void, cancelTouches, (int on), {
    const canvas = document.querySelector('#canvas');
    Module.cancelTouch = Module.cancelTouch || function(event) {
        if (event.cancelable) event.preventDefault();
    };
    const types = [ 'touchstart', 'touchmove', 'touchend' ];
    for (const type of types) {
        if (on) {
            canvas.addEventListener(type, Module.cancelTouch, {passive : false});
        } else {
            canvas.removeEventListener(type, Module.cancelTouch);
        }
    }
});

// The page shows the picture's words as text too (Module.showText), for whoever cannot read them
// in the canvas: on a small screen, through a screen reader.
EM_JS(void, showPageText, (const char* text), {
    if (Module.showText) Module.showText(UTF8ToString(text));
});

// The page lays the canvas out in the window's proportions, as large as the view lets it be and
// never larger than the window, from these properties of its style.
EM_JS(void, tellPageWindowSize, (int width, int height), {
    const style = document.documentElement.style;
    style.setProperty('--window-width', width + 'px');
    style.setProperty('--window-height', height + 'px');
    style.setProperty('--window-aspect', width / height);
});

// The browser's full screen for the page, on or off. Going there needs the user's recent input
// (a press of t), which the page still has just after such a press, and a page that may (one in a
// frame may not). A refusal is noted for fullscreenRefused, so that it shows as the program's
// warning rather than as an error of the page.
EM_JS(void, askFullscreen, (int on), {
    if (on && !document.fullscreenEnabled) {
        Module.fullscreenRefused = true;
        return;
    }
    // The whole page, so that the controls beside the canvas come along.
    const asked = on ? document.body.requestFullscreen() : document.exitFullscreen();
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
// Each physical key as a small number for the input core, from its code ("KeyC"): the codes are a
// keyboard's, so the table stays as small as one.
int physicalKey(const char* code) {
    static std::map<std::string, int> keys;
    return keys.emplace(code, int(keys.size())).first->second;
}

// The page's on-screen controls stand for keys; their native keys lie apart from the keyboard's.
constexpr int kControlKeys = 1 << 24;
constexpr double kRepeatDelayMs = 500, kRepeatPeriodMs = 1000.0 / 30; // as a held key repeats
constexpr double kPageTextPeriodMs = 250; // the page's copy of the picture's words, a few times a second

ofAppWebWindow* current = nullptr; // the window the page's controls reach, while it is set up
} // namespace

// Called by the page's controls: a press (down 1) or release (down 0) of the key they stand for.
extern "C" EMSCRIPTEN_KEEPALIVE void ofAppWebWindowControl(int key, int down) {
    if (current) current->controlKey(key, down != 0);
}

std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow() { return std::make_unique<ofAppWebWindow>(); }

ofAppWebWindow::~ofAppWebWindow() { close(); }

bool ofAppWebWindow::setup(const ofWindowSettings& settings) {
    int canvasWidth = 0, canvasHeight = 0; // its backing store's, read without a layout
    if (emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight) != EMSCRIPTEN_RESULT_SUCCESS) {
        ofLog(OF_LOG_ERROR, "ofAppWebWindow: the page has no canvas %s to draw in", kCanvas);
        return false;
    }
    if (settings.width < 1 || settings.height < 1) {
        ofLog(OF_LOG_ERROR, "ofAppWebWindow: a %dx%d window is refused, a window is at least 1x1", settings.width,
              settings.height);
        return false;
    }
    windowWidth = width = settings.width;
    windowHeight = height = settings.height;
    tellPageWindowSize(width, height);

    // The page may have made the canvas's context ahead of the program, with these same attributes.
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE; // an opaque canvas, as a window is
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    // The backend asks for the one extension it uses: all of them, Emscripten's default, cost a
    // phone a tenth of a second at start.
    attributes.enableExtensionsByDefault = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE handle = emscripten_webgl_create_context(kCanvas, &attributes);
    if (handle <= 0) {
        ofLog(OF_LOG_ERROR, "ofAppWebWindow: no WebGL 1 context for a %dx%d canvas", settings.width, settings.height);
        return false;
    }
    context = int(handle);
    emscripten_webgl_make_context_current(handle);
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    maxViewportWidth = viewport[0] > 0 ? viewport[0] : 4096;
    maxViewportHeight = viewport[1] > 0 ? viewport[1] : 4096;
    if (settings.windowMode == OF_FULLSCREEN) {
        ofLog(OF_LOG_NOTICE, "ofAppWebWindow: a page goes full screen only when the user asks (t)");
    }

    // Keys on the whole page, which has nothing else to type into; presses and touches on the
    // canvas only; moves and releases anywhere, so that a drag that leaves the canvas goes on and
    // ends (a touch's events stay with the canvas it began on).
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onKeyUp);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, onMouseDown);
    emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseMove);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, onMouseUp);
    emscripten_set_mouseenter_callback(kCanvas, this, EM_TRUE, onMouseEnter);
    emscripten_set_mouseleave_callback(kCanvas, this, EM_TRUE, onMouseEnter);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, onWheel);
    emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, onTouch);
    emscripten_set_fullscreenchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, this, EM_FALSE, onFullscreenChange);
    cancelTouches(1);
    current = this;
    return true;
}

void ofAppWebWindow::close() {
    if (!context) return;
    if (current == this) current = nullptr;
    emscripten_html5_remove_all_event_listeners();
    cancelTouches(0);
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
    repeatHeldControls();
    followCanvasSize();
    showDrawnText();
}

void ofAppWebWindow::showDrawnText() {
    const double now = emscripten_get_now();
    if (now < nextPageTextAt) return;
    nextPageTextAt = now + kPageTextPeriodMs;
    const std::string& text = ofGetCurrentRenderer()->getDrawnText();
    if (text == pageText) return;
    pageText = text;
    showPageText(pageText.c_str());
}

void ofAppWebWindow::followCanvasSize() {
    const CanvasBox box = canvasBox();
    const double cssWidth = box.cssWidth(), cssHeight = box.cssHeight();
    const double ratio = emscripten_get_device_pixel_ratio();
    if (cssWidth < 1 || cssHeight < 1) return; // not laid out (yet): nothing to fit

    // Outside full screen the page shows the whole window, scaled down where it has less room. In
    // full screen the window is the screen's, as large as it is from the window's own scale: 1 on
    // a screen at least the window's size, less on a smaller one, where the world stays in view.
    int w = windowWidth, h = windowHeight;
    if (browserFullscreen()) {
        const double scale = std::min({1.0, cssWidth / windowWidth, cssHeight / windowHeight});
        w = int(std::lround(cssWidth / scale));
        h = int(std::lround(cssHeight / scale));
    }
    if (w != width || h != height) {
        width = w;
        height = h;
        ofNotifyWindowResized(width, height);
    }

    // Never fewer pixels than the window's, so that a canvas shown smaller than the window loses no
    // stroke of its picture: the browser's filtering scales it down.
    const double density = std::max({ratio, width / cssWidth, height / cssHeight});
    const int wantedWidth = std::max(1, int(std::lround(cssWidth * density)));
    const int wantedHeight = std::max(1, int(std::lround(cssHeight * density)));
    if (wantedWidth != wantedBackingWidth || wantedHeight != wantedBackingHeight) {
        wantedBackingWidth = wantedWidth;
        wantedBackingHeight = wantedHeight;
        fitBackingStore();
    }
}

void ofAppWebWindow::fitBackingStore() {
    // WebGL draws no viewport beyond its limits, and quietly keeps a drawing buffer smaller than
    // the canvas asks for where its memory ends: the picture then is the smaller of the two, in
    // the canvas's proportions.
    double fit =
        std::min({1.0, double(maxViewportWidth) / wantedBackingWidth, double(maxViewportHeight) / wantedBackingHeight});
    int w = std::max(1, int(wantedBackingWidth * fit)), h = std::max(1, int(wantedBackingHeight * fit));
    // Each change of the canvas's size makes its drawing buffer again and waits for the browser's
    // graphics: none where the page made it at this size.
    int canvasWidth = 0, canvasHeight = 0;
    emscripten_get_canvas_element_size(kCanvas, &canvasWidth, &canvasHeight);
    if (w != canvasWidth || h != canvasHeight) emscripten_set_canvas_element_size(kCanvas, w, h);
    int drawnWidth = w, drawnHeight = h;
    emscripten_webgl_get_drawing_buffer_size(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE(context), &drawnWidth, &drawnHeight);
    if (drawnWidth < w || drawnHeight < h) {
        fit *= std::min(double(drawnWidth) / w, double(drawnHeight) / h);
        w = std::max(1, std::min(drawnWidth, int(wantedBackingWidth * fit)));
        h = std::max(1, std::min(drawnHeight, int(wantedBackingHeight * fit)));
        emscripten_set_canvas_element_size(kCanvas, w, h);
    }
    if ((w < wantedBackingWidth || h < wantedBackingHeight) && !warnedOfClamp) {
        warnedOfClamp = true;
        ofLog(OF_LOG_WARNING, "ofAppWebWindow: a %dx%d picture is more than WebGL draws here, drawn at %dx%d",
              wantedBackingWidth, wantedBackingHeight, w, h);
    }
    framebufferWidth = w;
    framebufferHeight = h;
}

void ofAppWebWindow::setSize(int w, int h) {
    if (w < 1 || h < 1) {
        ofLog(OF_LOG_WARNING, "ofAppWebWindow: size %dx%d refused, a window is at least 1x1", w, h);
        return;
    }
    windowWidth = w;
    windowHeight = h;
    tellPageWindowSize(w, h);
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
    // No pointer has been on the page yet: the program's starts in the middle of the window.
    input.cursorMoved(width / 2.0f, height / 2.0f);
    frames = std::make_shared<std::function<bool()>>(frame);
    // The canvas's first fit (a look at the page's layout, a new backing store) comes in a task of
    // its own after the program's set-up, and the frames after it: a slow phone answers a touch
    // between any two.
    emscripten_async_call(startFrames, this, 0);
}

void ofAppWebWindow::startFrames(void* self) {
    static_cast<ofAppWebWindow*>(self)->followCanvasSize();
    emscripten_set_main_loop(onAnimationFrame, 0, EM_FALSE); // 0 frames a second: the animation callback
}

ofAppWebWindow::Point ofAppWebWindow::toWindow(double clientX, double clientY) const {
    const CanvasBox box = canvasBox();
    // Across and down the box the page shows, 0 to 1, then back to the canvas's own axes.
    const double across = box.width > 0 ? (clientX - box.left) / box.width : 0;
    const double down = box.height > 0 ? (clientY - box.top) / box.height : 0;
    double u = across, v = down;
    switch (box.quarterTurns) {
    case 1: u = down, v = 1 - across; break;
    case 2: u = 1 - across, v = 1 - down; break;
    case 3: u = 1 - down, v = across; break;
    default: break;
    }
    return {float(u * width), float(v * height)};
}

void ofAppWebWindow::controlKey(int key, bool down) {
    if (down) {
        input.keyPressed(kControlKeys + key, key);
        heldControls[key] = emscripten_get_now() + kRepeatDelayMs;
    } else {
        heldControls.erase(key);
        input.keyReleased(kControlKeys + key);
    }
}

void ofAppWebWindow::repeatHeldControls() {
    const double now = emscripten_get_now();
    for (auto& [key, next] : heldControls) {
        if (now < next) continue;
        input.keyPressed(kControlKeys + key, key);
        next = std::max(next + kRepeatPeriodMs, now); // once a frame at most, however late the frame
    }
}

int ofAppWebWindow::onKeyDown(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    if (event->ctrlKey || event->metaKey) return EM_FALSE; // the browser's shortcuts stay the browser's
    if (const int special = specialKey(event->key)) {
        self->input.keyPressed(physicalKey(event->code), special);
        return special < OF_KEY_F1; // F5, F11, F12 still do what the browser does with them
    }
    const int typed = typedCharacter(event->key);
    if (!typed) return EM_FALSE;
    self->input.keyPressed(physicalKey(event->code), typed);
    return EM_TRUE;
}

int ofAppWebWindow::onKeyUp(int, const EmscriptenKeyboardEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const bool special = specialKey(event->key) != 0;
    return self->input.keyReleased(physicalKey(event->code)) && !special;
}

int ofAppWebWindow::onMouseDown(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const Point at = self->toWindow(event->clientX, event->clientY);
    self->input.placeCursor(at.x, at.y);
    self->input.buttonPressed(toolkitButton(event->button));
    return EM_TRUE; // no text selection starts, no menu
}

int ofAppWebWindow::onMouseMove(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const Point at = self->toWindow(event->clientX, event->clientY);
    const bool over = at.x >= 0 && at.y >= 0 && at.x < self->width && at.y < self->height;
    if (over || self->input.isAnyButtonDown()) { // a window hears of moves over it only, and of drags anywhere
        self->input.cursorMoved(at.x, at.y);
    } else {
        self->input.placeCursor(at.x, at.y);
    }
    return EM_FALSE;
}

int ofAppWebWindow::onMouseUp(int, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const int button = toolkitButton(event->button);
    if (!self->input.isButtonDown(button)) return EM_FALSE; // pressed somewhere else on the page
    const Point at = self->toWindow(event->clientX, event->clientY);
    self->input.placeCursor(at.x, at.y);
    self->input.buttonReleased(button);
    return EM_TRUE;
}

int ofAppWebWindow::onMouseEnter(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    const Point at = self->toWindow(event->clientX, event->clientY);
    self->input.placeCursor(at.x, at.y);
    self->input.cursorEntered(type == EMSCRIPTEN_EVENT_MOUSEENTER);
    return EM_FALSE;
}

int ofAppWebWindow::onWheel(int, const EmscriptenWheelEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    // Lines, as a desktop wheel reports them, up positive; the page measures pixels, down positive.
    const double perLine = event->deltaMode == DOM_DELTA_PIXEL ? 100 : 1;
    self->input.scrolled(float(-event->deltaX / perLine), float(-event->deltaY / perLine));
    return EM_TRUE;
}

int ofAppWebWindow::onTouch(int type, const EmscriptenTouchEvent* event, void* data) {
    auto* self = static_cast<ofAppWebWindow*>(data);
    for (int i = 0; i < event->numTouches; ++i) {
        const EmscriptenTouchPoint& touch = event->touches[i];
        if (!touch.isChanged) continue;
        const Point at = self->toWindow(touch.clientX, touch.clientY);
        const int finger = int(touch.identifier);
        switch (type) {
        case EMSCRIPTEN_EVENT_TOUCHSTART: self->input.fingerDown(finger, at.x, at.y); break;
        case EMSCRIPTEN_EVENT_TOUCHMOVE: self->input.fingerMoved(finger, at.x, at.y); break;
        default: self->input.fingerUp(finger, at.x, at.y); break; // lifted or cancelled
        }
    }
    return EM_FALSE; // cancelled, where it can be, by cancelTouches
}
