#include "ofGLBackend.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <algorithm>
#include <vector>

#include "ofDrawList.h"
#include "platform/ofGLProgram.h"
#include "platform/ofPlatform.h"

namespace {
GLenum glMode(ofPrimitive p) {
    switch (p) {
    case ofPrimitive::points: return GL_POINTS;
    case ofPrimitive::lines: return GL_LINES;
    case ofPrimitive::triangles: return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

// The vertex stage of the fixed-function era: positions through GL's matrices, the colour, and
// the circle frame in the first texture coordinates.
const char* kVertexShader = R"(#version 120
varying vec4 color;
varying vec3 polygon;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    color = gl_Color;
    polygon = gl_MultiTexCoord0.xyz;
}
)";
} // namespace

std::unique_ptr<ofRenderBackend> ofCreateContextBackend() { return std::make_unique<ofGLBackend>(); }

ofShaderSources ofGLBackend::getToolkitSources() const {
    return {kVertexShader, ofCircleFragmentSource("#version 120\n")};
}

bool ofGLBackend::attach(const ofShaderSources& sources) {
    detach();
    programs = ofBuildGLPrograms(sources, {});
    if (!programs.exact) return false;
    useProgram(programs.exact);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_BLEND);
    glLineWidth(1);
    applied = ofDrawState{true, 1};
    return true;
}

void ofGLBackend::detach() {
    if (!programs.exact) return;
    meshes.releaseAll();
    glUseProgram(0);
    ofDeleteGLPrograms(programs);
    programInUse = 0;
}

void ofGLBackend::useProgram(unsigned int name) {
    if (name == programInUse) return;
    glUseProgram(name);
    programInUse = name;
}

void ofGLBackend::setViewport(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowWidth, windowHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    halfPixel = framebufferWidth > 0 ? 0.5f * float(windowWidth) / float(framebufferWidth) : 0.5f;
}

void ofGLBackend::clear(const ofColor& background) {
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLBackend::applyState(const ofDrawState& state) {
    if (state.blending != applied.blending) {
        if (state.blending) {
            glEnable(GL_BLEND);
        } else {
            glDisable(GL_BLEND);
        }
        applied.blending = state.blending;
    }
    if (state.lineWidth != applied.lineWidth) {
        glLineWidth(state.lineWidth);
        applied.lineWidth = state.lineWidth;
    }
}

bool ofGLBackend::submit(const ofDrawList& batch, const ofDrawState& state) {
    const ofPrimitive primitive = batch.getPrimitive();
    // Triangles ignore the line width: the one GL has stays.
    applyState({state.blending, primitive == ofPrimitive::lines ? state.lineWidth : applied.lineWidth});
    // Lines and points on whole coordinates light the pixels they name: a line along x = 0 is
    // the window's first column, not half in the column before it.
    const bool thin = primitive != ofPrimitive::triangles;
    if (thin) glTranslatef(halfPixel, halfPixel, 0);
    useProgram(batch.hasExactCircles() ? programs.exact : programs.round);
    const ofDrawVertex* v = batch.vertices.data();
    glVertexPointer(2, GL_FLOAT, sizeof(ofDrawVertex), &v->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofDrawVertex), &v->color);
    glTexCoordPointer(3, GL_FLOAT, sizeof(ofDrawVertex), &v->u);
    glDrawElements(glMode(primitive), GLsizei(batch.indices.size()), GL_UNSIGNED_INT, batch.indices.data());
    if (thin) glLoadIdentity();
    return true;
}

bool ofGLBackend::drawMesh(const ofMeshDraw& draw) {
    const ofGLMeshBuffers::Buffers& buffers = meshes.upload(draw.mesh);
    applyState(draw.state);
    GLfloat columnMajor[16];
    draw.matrix.getColumnMajor(columnMajor);
    glLoadIdentity();
    // Points and edges light the pixels they name, as in the batch (see submit).
    if (draw.mode != OF_MESH_FILL) glTranslatef(halfPixel, halfPixel, 0);
    glMultMatrixf(columnMajor);
    // One colour for the whole mesh, and no circle to cut: every fragment stays.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4ub(draw.color.r, draw.color.g, draw.color.b, draw.color.a);
    glTexCoord3f(0, 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    const auto triangleIndices = GLsizei(buffers.triangleIndices);
    switch (draw.mode) {
    case OF_MESH_POINTS: glDrawArrays(GL_POINTS, 0, GLsizei(draw.mesh.vertices->size())); break;
    case OF_MESH_WIREFRAME:
        glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        glDrawElements(GL_TRIANGLES, triangleIndices, GL_UNSIGNED_INT, nullptr);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        break;
    case OF_MESH_FILL: glDrawElements(GL_TRIANGLES, triangleIndices, GL_UNSIGNED_INT, nullptr); break;
    }
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glLoadIdentity();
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
    std::vector<unsigned char> bottomUp(size_t(pixels.width) * pixels.height * 3);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, pixels.width, pixels.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    pixels.rgb.resize(bottomUp.size());
    const size_t row = size_t(pixels.width) * 3;
    for (int y = 0; y < pixels.height; ++y) {
        std::copy_n(&bottomUp[size_t(pixels.height - 1 - y) * row], row, &pixels.rgb[size_t(y) * row]);
    }
    return pixels;
}
