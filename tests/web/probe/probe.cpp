// A small page that behaves, as far as the browser test can see, like the sandbox: black, purple
// walls along the border, a green or red square at the mouse for c and b that rises to the top, a
// big green one held while a button is down, the status block in the toolkit's bitmap font, t for
// full screen and Escape to stop. It draws with WebGL 1 alone, so the web build, the page and the
// test can be tried without the toolkit's web platform.
#include <GLES2/gl2.h>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#include <string>
#include <vector>

#include "ofBitmapFont.h"

namespace {
constexpr float kWidth = 1280, kHeight = 720; // CSS pixels
constexpr float kStatusX = 20, kStatusY = 30;

struct Square {
    float x, y, size, vx, vy;
    unsigned colour;
};

struct Probe {
    std::vector<Square> squares;
    int held = -1; // the square the mouse holds, or none
    bool anchored = false;
    float mouseX = 0, mouseY = 0;
    bool stopping = false; // Escape was pressed: the loop ends after this frame
    double lastFrame = 0, fps = 0;
    GLuint program = 0, buffer = 0;
    GLint scale = -1, colour = -1;
    std::vector<float> vertices; // of the colour being drawn
} probe;

GLuint compile(GLenum type, const char* text) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

void setupGl() {
    probe.program = glCreateProgram();
    glAttachShader(probe.program,
                   compile(GL_VERTEX_SHADER, "attribute vec2 position; uniform vec2 scale;\n"
                                             "void main() {\n"
                                             "  gl_Position = vec4(position * scale + vec2(-1, 1), 0, 1);\n"
                                             "}\n"));
    glAttachShader(probe.program, compile(GL_FRAGMENT_SHADER, "precision mediump float; uniform vec4 colour;\n"
                                                              "void main() { gl_FragColor = colour; }\n"));
    glBindAttribLocation(probe.program, 0, "position");
    glLinkProgram(probe.program);
    glUseProgram(probe.program);
    probe.scale = glGetUniformLocation(probe.program, "scale");
    probe.colour = glGetUniformLocation(probe.program, "colour");
    glGenBuffers(1, &probe.buffer);
    glBindBuffer(GL_ARRAY_BUFFER, probe.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
}

void rect(float x, float y, float w, float h) {
    const float v[] = {x, y, x + w, y, x + w, y + h, x, y, x + w, y + h, x, y + h};
    probe.vertices.insert(probe.vertices.end(), v, v + 12);
}

void flush(unsigned hex) {
    glUniform4f(probe.colour, float(hex >> 16) / 255, float((hex >> 8) & 0xff) / 255, float(hex & 0xff) / 255, 1);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(probe.vertices.size() * sizeof(float)), probe.vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(probe.vertices.size() / 2));
    probe.vertices.clear();
}

// The status block as the sandbox writes it, one small square per lit pixel of the font.
void text(const std::string& s, float x0, float baseline) {
    float x = x0;
    for (const char ch : s) {
        if (ch == '\n') {
            baseline += OF_BITMAP_LINE_HEIGHT;
            x = x0;
            continue;
        }
        const unsigned char* glyph = ofBitmapFontGlyph((unsigned char)ch);
        for (int r = 0; r < OF_BITMAP_CELL_ROWS; ++r) {
            const float y = std::ceil(baseline - OF_BITMAP_CELL_ASCENT + r - 0.5f);
            for (int c = 0; c < OF_BITMAP_CHAR_WIDTH; ++c) {
                if (glyph[r] & (0x80u >> c)) rect(x + float(c), y, 1, 1);
            }
        }
        x += OF_BITMAP_CHAR_WIDTH;
    }
}

void frame() {
    if (probe.stopping) {
        std::printf("probe: stopped by Escape\n");
        emscripten_cancel_main_loop();
        std::exit(0);
    }
    const double now = emscripten_get_now();
    if (probe.lastFrame > 0) probe.fps = 0.9 * probe.fps + 0.1 * (1000 / (now - probe.lastFrame));
    probe.lastFrame = now;

    // The backing store follows the canvas's CSS size and the device pixel ratio.
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const double ratio = emscripten_get_device_pixel_ratio();
    const int w = int(std::lround(cssW * ratio)), h = int(std::lround(cssH * ratio));
    emscripten_set_canvas_element_size("#canvas", w, h);
    glViewport(0, 0, w, h);
    glUniform2f(probe.scale, 2 / float(cssW), -2 / float(cssH));

    for (size_t i = 0; i < probe.squares.size(); ++i) {
        Square& s = probe.squares[i];
        if (int(i) == probe.held) {
            s.vx = probe.mouseX - s.size / 2 - s.x;
            s.vy = probe.mouseY - s.size / 2 - s.y;
        } else {
            s.vy -= 0.3f; // it rises, as under the sandbox's gravity
        }
        s.x = std::fmax(1, std::fmin(kWidth - 1 - s.size, s.x + s.vx));
        s.y = std::fmax(1, std::fmin(kHeight - 1 - s.size, s.y + s.vy));
        if (s.y <= 1) s.vy = s.vx = 0;
    }

    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    for (const unsigned hex : {0x00FF00u, 0xBF2545u}) {
        for (const Square& s : probe.squares) {
            if (s.colour == hex) rect(s.x, s.y, s.size, s.size);
        }
        flush(hex);
    }
    rect(0, 0, kWidth, 1);
    rect(0, kHeight - 1, kWidth, 1);
    rect(0, 0, 1, kHeight);
    rect(kWidth - 1, 0, 1, kHeight);
    flush(0x780078);
    char fps[32];
    std::snprintf(fps, sizeof fps, "%.1f", probe.fps);
    const int bodies = 1 + int(probe.squares.size()) + (probe.anchored ? 1 : 0);
    text("Press [c] for circles\nPress [b] for blocks\nTotal Bodies: " + std::to_string(bodies) +
             "\nTotal Joints: " + (probe.held >= 0 ? "1" : "0") + "\n\nFPS: " + fps + "\n",
         kStatusX, kStatusY);
    flush(0x444342);
}

void add(float size, unsigned colour) {
    probe.squares.push_back({probe.mouseX - size / 2, probe.mouseY - size / 2, size, 0, 0, colour});
}

EM_BOOL onKey(int, const EmscriptenKeyboardEvent* e, void*) {
    if (std::strcmp(e->key, "c") == 0) add(8 + float(probe.squares.size() % 5) * 6, 0x00FF00u);
    if (std::strcmp(e->key, "b") == 0) add(8 + float(probe.squares.size() % 5) * 6, 0xBF2545u);
    if (std::strcmp(e->key, "t") == 0) {
        // In the key's own handler, which is what lets a page go full screen.
        EM_ASM({
            if (document.fullscreenElement)
                document.exitFullscreen();
            else
                Module.canvas.requestFullscreen();
        });
    }
    if (std::strcmp(e->key, "Escape") == 0) probe.stopping = true;
    std::printf("probe: key %s\n", e->key);
    return EM_TRUE;
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void*) {
    probe.mouseX = float(e->targetX);
    probe.mouseY = float(e->targetY);
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
        add(60, 0x00FF00u);
        probe.held = int(probe.squares.size()) - 1;
        probe.anchored = true;
        std::printf("probe: press at %ld,%ld\n", e->targetX, e->targetY);
    }
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) probe.held = -1;
    return EM_TRUE;
}
} // namespace

int main() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 1;
    attributes.antialias = EM_FALSE;
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "probe: no WebGL 1 context (%d)\n", int(context));
        return 1;
    }
    emscripten_webgl_make_context_current(context);
    setupGl();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mousemove_callback("#canvas", nullptr, EM_TRUE, onMouse);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onMouse);
    std::printf("probe: started\n");
    emscripten_set_main_loop(frame, 0, 1);
    return 0;
}
