/*
 * Draws the toolkit's 2D batches and buffered meshes through two GLSL programs, one for lists with
 * exact circles and one for everything else. attach must succeed before any drawing, since it
 * builds the programs, finds their uniforms and makes the two batch buffers; detach undoes this. A
 * batch goes from submit through drawTriangles, which sets blending, program and uniforms, uploads
 * the list and draws it. Solid and point meshes skip the batch buffers and draw from their own,
 * with the matrix applied in the vertex shader. The blending flag and programInUse mirror GL's
 * state to save calls, so changes to either must go through applyBlending and useProgram.
 */
#include "ofWebGLBackend.h"

#include <GLES2/gl2.h>
#include <algorithm>
#include <cstddef>
#include <emscripten/html5.h>
#include <vector>

#include "ofLog.h"
#include "platform/ofPlatform.h"

namespace {
// Positions in window pixels (a buffered mesh's own, through model), then a nudge for lines and
// points; the colour; the circle frame, as on the desktop.
const char* kVertexShader = R"(#version 100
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

// The version directive has to come first in a shader, so the string starts right after the
// parenthesis. High precision is optional in GLES 2 fragment shaders, hence the fallback to
// mediump.
const char* kFragmentPrelude = R"(#version 100
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
)";

// The attributes, in the order of their locations.
enum Attribute : GLuint { kPosition, kColor, kCircle };
// An entry's index must equal its Attribute value, as bindBatch and drawMesh address the shader
// inputs by those numbers: "circle" is at index 2, which is kCircle.
const std::vector<const char*> kAttributes = {"position", "vertexColor", "circle"};

// A line or a point on whole coordinates lights the pixel it names: its middle is half a pixel on.
constexpr float kPixelMiddle = 0.5f;
} // namespace

std::unique_ptr<ofRenderBackend> ofCreateContextBackend() { return std::make_unique<ofWebGLBackend>(); }

// The attribute names in the vertex source must match kAttributes, and its uniform names those
// that attach looks up.
ofShaderSources ofWebGLBackend::getToolkitSources() const {
    return {kVertexShader, ofCircleFragmentSource(kFragmentPrelude)};
}

bool ofWebGLBackend::attach(const ofShaderSources& sources) {
    // Attaching twice in a row must not leak the earlier programs and buffers.
    detach();
    // A frame's batch has more than 65536 vertices long before the window is full.
    if (!emscripten_webgl_enable_extension(emscripten_webgl_get_current_context(), "OES_element_index_uint")) {
        ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: this browser's WebGL has no 32-bit indices (OES_element_index_uint)");
        return false;
    }
    programs = ofBuildGLPrograms(sources, kAttributes);
    if (!programs.exact) return false;
    // Locations belong to one program, so each program gets its own set. A uniform that a source
    // lacks yields -1, which glUniform calls silently ignore.
    for (auto [name, uniforms] :
         {std::make_pair(programs.exact, &exactUniforms), std::make_pair(programs.round, &roundUniforms)}) {
        uniforms->projection = glGetUniformLocation(name, "projection");
        uniforms->model = glGetUniformLocation(name, "model");
        uniforms->nudge = glGetUniformLocation(name, "nudge");
        uniforms->pointSize = glGetUniformLocation(name, "pointSize");
    }
    glGenBuffers(1, &batchVertices);
    glGenBuffers(1, &batchIndices);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    // Has to agree with the glEnable above, or applyBlending would skip a change that is needed.
    blending = true;
    return true;
}

// Needs the context still current, as it deletes GL objects. Without programs there is nothing to
// free, so a second call does nothing.
void ofWebGLBackend::detach() {
    if (!programs.exact) return;
    meshes.releaseAll();
    const GLuint names[2] = {batchVertices, batchIndices};
    glDeleteBuffers(2, names);
    batchVertices = batchIndices = 0;
    glUseProgram(0);
    ofDeleteGLPrograms(programs);
    // GL may hand out the same name again, and a stale value here would make useProgram skip
    // binding the new program.
    programInUse = 0;
}

// The window size scales the projection, while the framebuffer size sets the viewport and the area
// readPixels reads. Their ratio gives the point size.
void ofWebGLBackend::setViewport(int windowW, int windowH, int framebufferW, int framebufferH) {
    windowWidth = windowW;
    windowHeight = windowH;
    framebufferWidth = framebufferW;
    framebufferHeight = framebufferH;
    glViewport(0, 0, framebufferW, framebufferH);
}

void ofWebGLBackend::clear(const ofColor& background) {
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT);
}

void ofWebGLBackend::applyBlending(bool on) {
    if (on == blending) return;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    blending = on;
}

// Uniforms are stored per program and the model, nudge and window size can change between draws,
// so they are set on each call even when the program stays bound.
void ofWebGLBackend::useProgram(unsigned int name, const ofMatrix4x4& model, float nudge) {
    if (name != programInUse) {
        glUseProgram(name);
        programInUse = name;
    }
    const Uniforms& u = name == programs.exact ? exactUniforms : roundUniforms;
    // Window pixels, y down, to clip space.
    ofMatrix4x4 projection;
    // With a window 800 wide, x = 0 goes to -1, 400 to 0 and 800 to 1. The negative y scale puts y
    // = 0 at the top, at 1. A zero size gives a zero scale instead of a division by zero.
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
    // Makes a point one window pixel wide: a framebuffer of 1600 for a window of 800 gives 2.
    glUniform1f(u.pointSize, windowWidth > 0 ? float(framebufferWidth) / float(windowWidth) : 1);
}

// Replaces the whole contents of both buffers and leaves them bound for the draw call. The arrays
// are enabled each time because drawMesh turns colour and circle off.
void ofWebGLBackend::bindBatch(const ofDrawList& list) {
    glBindBuffer(GL_ARRAY_BUFFER, batchVertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(list.vertices.size() * sizeof(ofDrawVertex)), list.vertices.data(),
                 GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batchIndices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(list.indices.size() * sizeof(uint32_t)), list.indices.data(),
                 GL_STREAM_DRAW);
    const auto stride = GLsizei(sizeof(ofDrawVertex));
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kCircle);
    // The pointer calls take the buffer bound to GL_ARRAY_BUFFER at that moment, so the vertex
    // buffer must be bound before them. Only x and y are supplied; GL fills in z as 0.
    glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, x)));
    // Normalised, so a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, color)));
    glVertexAttribPointer(kCircle, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ofDrawVertex, u)));
}

void ofWebGLBackend::drawTriangles(const ofDrawList& triangles, const ofDrawState& state, float nudge) {
    if (triangles.empty()) return;
    applyBlending(state.blending);
    useProgram(triangles.hasExactCircles() ? programs.exact : programs.round, ofMatrix4x4(), nudge);
    bindBatch(triangles);
    // With an index buffer bound, the last argument is an offset into it, so nullptr means from
    // the start.
    glDrawElements(GL_TRIANGLES, GLsizei(triangles.indices.size()), GL_UNSIGNED_INT, nullptr);
}

bool ofWebGLBackend::submit(const ofDrawList& batch, const ofDrawState& state) {
    switch (batch.getPrimitive()) {
    case ofPrimitive::triangles: drawTriangles(batch, state, 0); break;
    case ofPrimitive::lines:
        batch.widenLines(state.lineWidth, widened);
        // A line along x = 10 is moved to 10.5, the middle of pixel 10. Filled triangles get no
        // nudge, as their edges belong on pixel borders.
        drawTriangles(widened, state, kPixelMiddle);
        break;
    case ofPrimitive::points:
        applyBlending(state.blending);
        useProgram(programs.round, ofMatrix4x4(), kPixelMiddle);
        bindBatch(batch);
        glDrawElements(GL_POINTS, GLsizei(batch.indices.size()), GL_UNSIGNED_INT, nullptr);
        break;
    }
    return true;
}

// Wireframes are transformed on the CPU and share the widened list with submit, so they overwrite
// it. The other modes leave the mesh's buffers as they are and pass draw.matrix to the shader.
bool ofWebGLBackend::drawMesh(const ofMeshDraw& draw) {
    if (draw.mode == OF_MESH_WIREFRAME) {
        // The triangles' edges as lines of the current width, through the batch's way.
        ofDrawList edges;
        edges.setPrimitive(ofPrimitive::lines);
        edges.addMesh(draw.matrix, *draw.mesh.vertices, *draw.mesh.indices, draw.color.packed());
        edges.widenLines(draw.state.lineWidth, widened);
        drawTriangles(widened, draw.state, kPixelMiddle);
        return true;
    }
    const ofGLMeshBuffers::Buffers& buffers = meshes.upload(draw.mesh);
    applyBlending(draw.state.blending);
    const bool points = draw.mode == OF_MESH_POINTS;
    useProgram(programs.round, draw.matrix, points ? kPixelMiddle : 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glEnableVertexAttribArray(kPosition);
    glVertexAttribPointer(kPosition, 3, GL_FLOAT, GL_FALSE, GLsizei(sizeof(ofVec3f)), nullptr);
    // One colour for the whole mesh, and no circle to cut: every fragment stays.
    glDisableVertexAttribArray(kColor);
    glDisableVertexAttribArray(kCircle);
    // While an attribute's array is disabled, GL gives each vertex this constant value instead.
    glVertexAttrib4f(kColor, draw.color.r / 255.f, draw.color.g / 255.f, draw.color.b / 255.f, draw.color.a / 255.f);
    glVertexAttrib3f(kCircle, 0, 0, 0);
    if (points) {
        // Goes by the vertices rather than the indices, so a vertex shared by several triangles is
        // drawn once and blends once.
        glDrawArrays(GL_POINTS, 0, GLsizei(draw.mesh.vertices->size()));
    } else {
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
        glDrawElements(GL_TRIANGLES, GLsizei(buffers.triangleIndices), GL_UNSIGNED_INT, nullptr);
    }
    return true;
}

void ofWebGLBackend::releaseMesh(uint64_t meshId) { meshes.release(meshId); }

ofMeshBufferInfo ofWebGLBackend::getMeshBufferInfo(uint64_t meshId) const { return meshes.getInfo(meshId); }

void ofWebGLBackend::finish() { glFinish(); }

// Returns the framebuffer as RGB, top row first, in the size last given to setViewport.
ofFramePixels ofWebGLBackend::readPixels() {
    ofFramePixels pixels;
    pixels.width = framebufferWidth;
    pixels.height = framebufferHeight;
    // WebGL reads RGBA only; rows come bottom up.
    std::vector<unsigned char> rgba(size_t(pixels.width) * pixels.height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    pixels.rgb.resize(size_t(pixels.width) * pixels.height * 3);
    for (int y = 0; y < pixels.height; ++y) {
        // With a height of 600, output row 0 comes from GL's row 599. Alpha is dropped by copying
        // three of each four bytes.
        const unsigned char* from = &rgba[size_t(pixels.height - 1 - y) * pixels.width * 4];
        unsigned char* to = &pixels.rgb[size_t(y) * pixels.width * 3];
        for (int x = 0; x < pixels.width; ++x) std::copy_n(from + x * 4, 3, to + x * 3);
    }
    return pixels;
}
