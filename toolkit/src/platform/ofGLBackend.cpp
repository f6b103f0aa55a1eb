#include "ofGLBackend.h"

#include <algorithm>
#include <cstddef>
#include <vector>
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>
#endif

#include "ofLog.h"
#include "platform/ofGL.h"
#include "platform/ofPlatform.h"

namespace {
// Where the two APIs differ. WebGL promises no line wider than a pixel and has no polygon mode:
// there lines go as quads, and a line or a point is a window pixel wide, not a framebuffer pixel.
#ifdef __EMSCRIPTEN__
constexpr bool kLinesAsQuads = true;
const char* kVertexPrelude = "#version 100\n";
const char* kFragmentPrelude = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";
#else
constexpr bool kLinesAsQuads = false;
const char* kVertexPrelude = "#version 120\n";
const char* kFragmentPrelude = "#version 120\n";
#endif

// Positions in window pixels (a buffered mesh's own, through model), then a nudge for lines and
// points; the colour; the circle frame of a filled circle's quad.
const char* kVertexBody = R"(
attribute vec3 position;
attribute vec4 vertexColor;
attribute vec3 circle;
uniform mat4 projection;
uniform mat4 model;
uniform vec2 nudge;
uniform float pointSize;
varying vec4 color;
varying vec3 polygon;
void main() {
    vec4 p = model * vec4(position, 1.0);
    gl_Position = projection * vec4(p.xy + nudge, p.z, 1.0);
    gl_PointSize = pointSize;
    color = vertexColor;
    polygon = circle;
}
)";

// Cuts a filled circle's quad to its regular polygon: a fragment at distance r from the centre
// (radius 1) and at angle a lies inside the polygon of n sides exactly when
// r cos(a - mid) <= cos(pi / n), mid being the angle of the middle of the side a falls on.
// polygon is the circle frame's x and y and the sides; 0 sides keeps every fragment.
// OF_ROUND_CIRCLES cuts by the radius alone (see ofGLPrograms).
const char* kFragmentBody = R"(
varying vec4 color;
varying vec3 polygon;
void main() {
    if (polygon.z > 0.0) {
        float r = length(polygon.xy);
        if (r > 1.0) discard;
#ifndef OF_ROUND_CIRCLES
        float halfSide = 3.14159265 / polygon.z;
        float apothem = cos(halfSide);
        if (r > apothem) {
            float a = atan(polygon.y, polygon.x);
            float mid = (floor(a / (2.0 * halfSide)) + 0.5) * 2.0 * halfSide;
            if (r * cos(a - mid) > apothem) discard;
        }
#endif
    }
    gl_FragColor = color;
}
)";

// The attributes, in the order of their locations.
enum Attribute : GLuint { kPosition, kColor, kCircle };
const std::vector<const char*> kAttributes = {"position", "vertexColor", "circle"};

GLenum glMode(ofPrimitive p) {
    switch (p) {
    case ofPrimitive::points: return GL_POINTS;
    case ofPrimitive::lines: return GL_LINES;
    case ofPrimitive::triangles: return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

// Leaves the context as other code drawing in it expects: no array on, no buffer bound.
void unbindArrays() {
    for (const GLuint a : {kPosition, kColor, kCircle}) glDisableVertexAttribArray(a);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
} // namespace

std::unique_ptr<ofRenderBackend> ofCreateContextBackend() { return std::make_unique<ofGLBackend>(); }

ofShaderSources ofGLBackend::getToolkitSources() const {
    return {std::string(kVertexPrelude) + kVertexBody, std::string(kFragmentPrelude) + kFragmentBody};
}

bool ofGLBackend::attach(const ofShaderSources& sources) {
    detach();
#ifdef __EMSCRIPTEN__
    // A frame's batch has more than 65536 vertices long before the window is full.
    if (!emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "OES_element_index_uint")) {
        ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: this browser's WebGL has no 32-bit indices (OES_element_index_uint)");
        return false;
    }
#endif
    programs = ofStartGLPrograms(sources, kAttributes);
#ifdef __EMSCRIPTEN__
    // The page's start-up waits for no compile: the browser builds them while the program sets up,
    // and they are checked in a task of their own after it, or where first drawn with if sooner.
    glFlush();
    emscripten_async_call(checkStartedPrograms, this, 0);
#else
    if (!checkPrograms()) return false;
#endif
    glGenBuffers(1, &batchVertices);
    glGenBuffers(1, &batchIndices);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glLineWidth(1);
    applied = ofDrawState{true, 1};
    return true;
}

bool ofGLBackend::checkPrograms() {
    if (!ofCheckGLPrograms(programs)) {
        detach();
        return false;
    }
    for (auto [name, uniforms] :
         {std::make_pair(programs.exact, &exactUniforms), std::make_pair(programs.round, &roundUniforms)}) {
        uniforms->projection = glGetUniformLocation(name, "projection");
        uniforms->model = glGetUniformLocation(name, "model");
        uniforms->nudge = glGetUniformLocation(name, "nudge");
        uniforms->pointSize = glGetUniformLocation(name, "pointSize");
    }
    return true;
}

#ifdef __EMSCRIPTEN__
void ofGLBackend::checkStartedPrograms(void* self) {
    auto* backend = static_cast<ofGLBackend*>(self);
    if (!backend->programs.exact || backend->programs.checked) return; // detached meanwhile, or checked
    // As ofSetupOpenGL stops a desktop program whose window cannot be drawn in; the page says so.
    if (!backend->checkPrograms()) emscripten_force_exit(1);
}
#endif

void ofGLBackend::detach() {
    if (!programs.exact) return;
    meshes.releaseAll();
    const GLuint names[2] = {batchVertices, batchIndices};
    glDeleteBuffers(2, names);
    batchVertices = batchIndices = 0;
    glUseProgram(0);
    ofDeleteGLPrograms(programs);
    programInUse = 0;
}

void ofGLBackend::setViewport(int windowW, int windowH, int framebufferW, int framebufferH) {
    windowWidth = windowW;
    windowHeight = windowH;
    framebufferWidth = framebufferW;
    framebufferHeight = framebufferH;
    glViewport(0, 0, framebufferW, framebufferH);
#ifndef __EMSCRIPTEN__
    // GL's own projection too, for whoever draws here with the fixed function (the benchmark's floor).
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowW, windowH, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
#endif
}

void ofGLBackend::clear(const ofColor& background) {
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ofGLBackend::applyState(const ofDrawState& state, bool lines) {
    if (state.blending != applied.blending) {
        if (state.blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        applied.blending = state.blending;
    }
    if (lines && state.lineWidth != applied.lineWidth) {
        glLineWidth(state.lineWidth);
        applied.lineWidth = state.lineWidth;
    }
}

void ofGLBackend::useProgram(unsigned int name, const ofMatrix4x4& model, float nudge) {
#ifdef __EMSCRIPTEN__
    checkStartedPrograms(this);
#endif
    if (name != programInUse) {
        glUseProgram(name);
        programInUse = name;
    }
    const Uniforms& u = name == programs.exact ? exactUniforms : roundUniforms;
    // Window pixels, y down, to clip space.
    ofMatrix4x4 projection;
    projection.m[0][0] = windowWidth > 0 ? 2.0f / float(windowWidth) : 0;
    projection.m[1][1] = windowHeight > 0 ? -2.0f / float(windowHeight) : 0;
    projection.m[0][3] = -1;
    projection.m[1][3] = 1;
    GLfloat matrix[16];
    projection.getColumnMajor(matrix);
    glUniformMatrix4fv(u.projection, 1, GL_FALSE, matrix);
    model.getColumnMajor(matrix);
    glUniformMatrix4fv(u.model, 1, GL_FALSE, matrix);
    glUniform2f(u.nudge, nudge, nudge);
    glUniform1f(u.pointSize, thinPixel() * (windowWidth > 0 ? float(framebufferWidth) / float(windowWidth) : 1));
}

float ofGLBackend::thinPixel() const {
    if (kLinesAsQuads || framebufferWidth <= 0) return 1;
    return float(windowWidth) / float(framebufferWidth);
}

void ofGLBackend::drawList(const ofDrawList& list, GLenum mode, const ofDrawState& state, float nudge) {
    if (list.empty()) return;
    applyState(state, mode == GL_LINES);
    useProgram(list.hasExactCircles() ? programs.exact : programs.round, ofMatrix4x4(), nudge);
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(ofDrawVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto stride = GLsizei(sizeof(ofDrawVertex));
    for (const GLuint a : {kPosition, kColor, kCircle}) glEnableVertexAttribArray(a);
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, x)));
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, color)));
    glVertexAttribPointer(kCircle, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, u)));
    glDrawElements(mode, GLsizei(list.indices.size()), GL_UNSIGNED_INT, nullptr);
    unbindArrays();
}

bool ofGLBackend::submit(const ofDrawList& batch, const ofDrawState& state) {
    const ofPrimitive primitive = batch.getPrimitive();
    // Lines and points on whole coordinates light the pixels they name: a line along x = 0 is
    // the window's first column, not half in the column before it.
    const float nudge = primitive == ofPrimitive::triangles ? 0 : 0.5f * thinPixel();
    if (primitive == ofPrimitive::lines && kLinesAsQuads) {
        batch.widenLines(state.lineWidth, widened);
        drawList(widened, GL_TRIANGLES, state, nudge);
    } else {
        drawList(batch, glMode(primitive), state, nudge);
    }
    return true;
}

bool ofGLBackend::drawMesh(const ofMeshDraw& draw) {
    if (draw.mode == OF_MESH_WIREFRAME) {
        // The triangles' edges, drawn as the batch draws lines.
        ofDrawList edges;
        edges.setPrimitive(ofPrimitive::lines);
        edges.addMesh(draw.matrix, *draw.mesh.vertices, *draw.mesh.indices, draw.color.packed());
        return submit(edges, draw.state);
    }
    const ofGLMeshBuffers::Buffers& buffers = meshes.upload(draw.mesh);
    applyState(draw.state, false);
    const bool points = draw.mode == OF_MESH_POINTS;
    useProgram(programs.round, draw.matrix, points ? 0.5f * thinPixel() : 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, GLsizei(sizeof(ofVec3f)), nullptr);
    // One colour for the whole mesh, and no circle to cut: every fragment stays.
    glVertexAttrib4f(kColor, draw.color.r / 255.f, draw.color.g / 255.f, draw.color.b / 255.f, draw.color.a / 255.f);
    glVertexAttrib3f(kCircle, 0, 0, 0);
    if (points) {
        glDrawArrays(GL_POINTS, 0, GLsizei(draw.mesh.vertices->size()));
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glDrawElements(GL_TRIANGLES, GLsizei(buffers.triangleIndices), GL_UNSIGNED_INT, nullptr);
    }
    unbindArrays();
    return true;
}

void ofGLBackend::releaseMesh(uint64_t meshId) { meshes.release(meshId); }

ofMeshBufferInfo ofGLBackend::getMeshBufferInfo(uint64_t meshId) const { return meshes.getInfo(meshId); }

void ofGLBackend::finish() { glFinish(); }

ofFramePixels ofGLBackend::readPixels() {
    ofFramePixels pixels;
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    pixels.width = viewport[2];
    pixels.height = viewport[3];
    // RGBA is what both read; rows come bottom up.
    std::vector<unsigned char> rgba(size_t(pixels.width) * pixels.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    pixels.rgb.resize(size_t(pixels.width) * pixels.height * 3);
    for (int y = 0; y < pixels.height; ++y) {
        const unsigned char* from = &rgba[size_t(pixels.height - 1 - y) * pixels.width * 4];
        unsigned char* to = &pixels.rgb[size_t(y) * pixels.width * 3];
        for (int x = 0; x < pixels.width; ++x) std::copy_n(from + x * 4, 3, to + x * 3);
    }
    return pixels;
}
