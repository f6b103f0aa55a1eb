#include "ofGLBackend.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <algorithm>
#include <string>
#include <vector>

#include "ofDrawList.h"
#include "ofLog.h"
#include "platform/ofPlatform.h"

// The toolkit's copies of GL's values, which its headers keep so as not to include GL.
static_assert(OF_GL_STATIC_DRAW == GL_STATIC_DRAW && OF_GL_DYNAMIC_DRAW == GL_DYNAMIC_DRAW, "buffer usages");
static_assert(sizeof(ofIndexType) == sizeof(GLuint), "indices are drawn as GL_UNSIGNED_INT");

namespace {
GLenum glMode(ofPrimitive p) {
    switch (p) {
    case ofPrimitive::points: return GL_POINTS;
    case ofPrimitive::lines: return GL_LINES;
    case ofPrimitive::triangles: return GL_TRIANGLES;
    }
    return GL_TRIANGLES;
}

// Every batch is drawn through this program. It passes colours through, and cuts the quad of a
// filled circle to its regular polygon: a fragment at distance r from the centre (radius 1) and at
// angle a lies inside the polygon of n sides exactly when r cos(a - mid) <= cos(pi / n), mid being
// the angle of the middle of the side that a falls on. Built with OF_ROUND_CIRCLES defined, it cuts
// by the radius alone, for batches whose polygons are as round as their circles: a software
// rasteriser runs a shader's every branch for the whole block of pixels around a fragment, so the
// side's trigonometry costs every circle's rim, needed or not.
const char* kVertexShader = R"(#version 120
varying vec4 color;
varying vec3 polygon;
void main() {
    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;
    color = gl_Color;
    polygon = gl_MultiTexCoord0.xyz;
}
)";

const char* kFragmentShader = R"(#version 120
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

// The source with a macro defined, after its #version line, which must come first.
std::string withDefine(const std::string& source, const char* name) {
    const std::string define = std::string("#define ") + name + "\n";
    const size_t version = source.rfind("#version", 0) == 0 ? source.find('\n') : std::string::npos;
    if (version == std::string::npos) return define + source;
    return source.substr(0, version + 1) + define + source.substr(version + 1);
}

// What GL said about a shader or program that failed.
std::string infoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    std::string log(size_t(std::max(length, 1)), '\0');
    GLsizei written = 0;
    if (isProgram) {
        glGetProgramInfoLog(object, GLsizei(log.size()), &written, log.data());
    } else {
        glGetShaderInfoLog(object, GLsizei(log.size()), &written, log.data());
    }
    log.resize(size_t(written));
    return log.empty() ? "GL gave no log" : log;
}

// One stage of the program, or 0 after a fatal line with the stage's name and GL's log.
GLuint compileStage(GLenum kind, const char* stage, const std::string& source) {
    const GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the %s shader does not compile: %s", stage,
          infoLog(shader, false).c_str());
    glDeleteShader(shader);
    return 0;
}

// The linked program, or 0 after a fatal line. The stages are freed once linked: the program keeps
// what it needs of them, and deleting it at detach is then all there is to release.
GLuint buildProgram(const ofShaderSources& sources) {
    const GLuint vertex = compileStage(GL_VERTEX_SHADER, "vertex", sources.vertex);
    const GLuint fragment = vertex ? compileStage(GL_FRAGMENT_SHADER, "fragment", sources.fragment) : 0;
    if (!vertex || !fragment) {
        if (vertex) glDeleteShader(vertex);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok) return program;
    ofLog(OF_LOG_FATAL_ERROR, "ofGLRenderer: the shader program does not link: %s", infoLog(program, true).c_str());
    glDeleteProgram(program);
    return 0;
}

} // namespace

std::unique_ptr<ofRenderBackend> ofCreateContextBackend() { return std::make_unique<ofGLBackend>(); }

ofShaderSources ofGLBackend::getToolkitSources() const { return {kVertexShader, kFragmentShader}; }

bool ofGLBackend::attach(const ofShaderSources& sources) {
    detach();
    program = buildProgram(sources);
    if (!program) return false;
    roundProgram = buildProgram({sources.vertex, withDefine(sources.fragment, "OF_ROUND_CIRCLES")});
    if (!roundProgram) {
        detach();
        return false;
    }
    useProgram(program);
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
    if (!program) return;
    for (const auto& [id, buffers] : meshes) {
        const GLuint names[2] = {buffers.vertices, buffers.indices};
        glDeleteBuffers(2, names);
    }
    meshes.clear();
    glUseProgram(0);
    glDeleteProgram(program);
    if (roundProgram) glDeleteProgram(roundProgram);
    program = roundProgram = programInUse = 0;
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
    useProgram(batch.hasExactCircles() ? program : roundProgram);
    const ofDrawVertex* v = batch.vertices.data();
    glVertexPointer(2, GL_FLOAT, sizeof(ofDrawVertex), &v->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofDrawVertex), &v->color);
    glTexCoordPointer(3, GL_FLOAT, sizeof(ofDrawVertex), &v->u);
    glDrawElements(glMode(primitive), GLsizei(batch.indices.size()), GL_UNSIGNED_INT, batch.indices.data());
    if (thin) glLoadIdentity();
    return true;
}

ofGLBackend::Buffers& ofGLBackend::upload(const ofMeshBuffer& mesh) {
    const auto [at, added] = meshes.try_emplace(mesh.id);
    Buffers& buffers = at->second;
    if (!added && buffers.version == mesh.version) return buffers;
    if (buffers.vertices == 0) glGenBuffers(1, &buffers.vertices);
    if (buffers.indices == 0) glGenBuffers(1, &buffers.indices);
    const auto usage = GLenum(mesh.usage);
    const std::vector<ofVec3f>& vertices = *mesh.vertices;
    glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(ofVec3f)), vertices.data(), usage);
    // The triangles the batch would draw, so that both paths draw the same mesh the same way.
    std::vector<ofIndexType> triangles;
    triangles.reserve(mesh.indices->empty() ? vertices.size() : mesh.indices->size());
    ofForEachTriangle(vertices.size(), *mesh.indices, [&](ofIndexType a, ofIndexType b, ofIndexType c) {
        triangles.insert(triangles.end(), {a, b, c});
    });
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(ofIndexType)), triangles.data(), usage);
    // The batch draws from client memory; a buffer left bound would turn its pointers into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    buffers.triangleIndices = triangles.size();
    buffers.version = mesh.version;
    ++buffers.uploads;
    return buffers;
}

bool ofGLBackend::drawMesh(const ofMeshDraw& draw) {
    const Buffers& buffers = upload(draw.mesh);
    applyState(draw.state);
    GLfloat columnMajor[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) columnMajor[c * 4 + r] = draw.matrix.m[r][c];
    }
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

void ofGLBackend::releaseMesh(uint64_t meshId) {
    const auto at = meshes.find(meshId);
    if (at == meshes.end()) return;
    const GLuint names[2] = {at->second.vertices, at->second.indices};
    glDeleteBuffers(2, names);
    meshes.erase(at);
}

ofMeshBufferInfo ofGLBackend::getMeshBufferInfo(uint64_t meshId) const {
    const auto at = meshes.find(meshId);
    if (at == meshes.end()) return {};
    return {at->second.vertices != 0, at->second.uploads};
}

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
