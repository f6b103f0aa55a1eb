#include "ofGLRenderer.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <algorithm>
#include <cmath>

#include "ofLog.h"
#include "ofMesh.h"
#include "ofVboMesh.h"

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
// the angle of the middle of the side that a falls on.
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
        float halfSide = 3.14159265 / polygon.z;
        float apothem = cos(halfSide);
        if (r > apothem) {
            if (r > 1.0) discard;
            float a = atan(polygon.y, polygon.x);
            float mid = (floor(a / (2.0 * halfSide)) + 0.5) * 2.0 * halfSide;
            if (r * cos(a - mid) > apothem) discard;
        }
    }
    gl_FragColor = color;
}
)";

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

ofPrimitive primitiveFor(ofPolyRenderMode mode) {
    switch (mode) {
    case OF_MESH_POINTS: return ofPrimitive::points;
    case OF_MESH_WIREFRAME: return ofPrimitive::lines;
    case OF_MESH_FILL: return ofPrimitive::triangles;
    }
    return ofPrimitive::triangles;
}
} // namespace

ofColor ofFramePixels::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
    const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
    return {p[0], p[1], p[2], 255};
}

ofGLRenderer::ofGLRenderer() : shaderSources{kVertexShader, kFragmentShader} {
    setCircleResolution(style.circleResolution);
}
ofGLRenderer::~ofGLRenderer() = default;

bool ofGLRenderer::attachContext() {
    program = buildProgram(shaderSources);
    if (!program) return false; // without the program circles would come out as squares
    contextAttached = true;
    glUseProgram(program);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    appliedBlending = !style.blending; // forces the first applyBlending to set it
    applyBlending(style.blending);
    glLineWidth(appliedLineWidth);
    return true;
}

void ofGLRenderer::detachContext() {
    batch.clear();
    if (contextAttached) {
        glUseProgram(0);
        glDeleteProgram(program);
    }
    program = 0;
    contextAttached = false;
}

void ofGLRenderer::setShaderSources(const ofShaderSources& sources) { shaderSources = sources; }

void ofGLRenderer::beginFrame(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    setupScreen(windowWidth, windowHeight, framebufferWidth, framebufferHeight);
    clear();
}

void ofGLRenderer::setupScreen(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    flush();
    matrix = ofMatrix4x4();
    matrixStack.clear();
    if (!contextAttached) return;
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, windowWidth, windowHeight, 0, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    halfPixel = framebufferWidth > 0 ? 0.5f * float(windowWidth) / float(framebufferWidth) : 0.5f;
}

void ofGLRenderer::clear() {
    batch.clear();
    if (!contextAttached) return;
    glClearColor(background.r / 255.f, background.g / 255.f, background.b / 255.f, background.a / 255.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void ofGLRenderer::flush() {
    if (batch.empty()) return;
    submit();
    batch.clear();
}

void ofGLRenderer::finish() {
    flush();
    if (contextAttached) glFinish();
}

ofFramePixels ofGLRenderer::readPixels() {
    flush();
    ofFramePixels pixels;
    if (!contextAttached) return pixels;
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

void ofGLRenderer::setLineWidth(float width) {
    if (!(width > 0) || !std::isfinite(width)) {
        ofLog(OF_LOG_WARNING, "ofSetLineWidth: line width %f refused, it must be positive", double(width));
        return;
    }
    style.lineWidth = width;
}

void ofGLRenderer::setCircleResolution(int segments) {
    if (segments < 3) {
        ofLog(OF_LOG_WARNING, "ofSetCircleResolution: %d segments refused, a circle needs at least 3", segments);
        return;
    }
    style.circleResolution = segments;
    if (unitCircle.size() == size_t(segments)) return;
    // Outlines walk this rim; filled circles leave the polygon to the fragment stage. Either way the
    // trigonometry is paid once per change of resolution, not per circle.
    unitCircle.resize(size_t(segments));
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        unitCircle[size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
    }
}

void ofGLRenderer::pushStyle() { styleStack.push_back(style); }

void ofGLRenderer::popStyle() {
    if (styleStack.empty()) {
        ofLog(OF_LOG_WARNING, "ofPopStyle: no style to pop");
        return;
    }
    const ofStyle saved = styleStack.back();
    styleStack.pop_back();
    style = saved;
    setCircleResolution(saved.circleResolution);
}

void ofGLRenderer::pushMatrix() { matrixStack.push_back(matrix); }

void ofGLRenderer::popMatrix() {
    if (matrixStack.empty()) {
        ofLog(OF_LOG_WARNING, "ofPopMatrix: no matrix to pop");
        return;
    }
    matrix = matrixStack.back();
    matrixStack.pop_back();
}

void ofGLRenderer::translate(float x, float y, float z) {
    // A translation only moves the last column; no need for a full product.
    for (int i = 0; i < 3; ++i) matrix.m[i][3] += matrix.m[i][0] * x + matrix.m[i][1] * y + matrix.m[i][2] * z;
}

void ofGLRenderer::rotate(float degrees, float x, float y, float z) {
    if (degrees == 0) return;
    matrix = matrix * ofMatrix4x4::rotation(degrees, x, y, z);
}

void ofGLRenderer::prepare(ofPrimitive primitive) {
    const bool lines = primitive == ofPrimitive::lines;
    if (!batch.empty() && (batch.getPrimitive() != primitive || batchBlending != style.blending ||
                           (lines && batchLineWidth != style.lineWidth))) {
        flush();
    }
    batch.setPrimitive(primitive);
    batchBlending = style.blending;
    if (lines) batchLineWidth = style.lineWidth;
}

void ofGLRenderer::drawCircle(float x, float y, float radius) {
    if (style.fill) {
        prepare(ofPrimitive::triangles);
        batch.addFilledCircle(matrix, x, y, radius, style.circleResolution, style.color.packed());
    } else {
        prepare(ofPrimitive::lines);
        batch.addCircleOutline(matrix, x, y, radius, unitCircle, style.color.packed());
    }
}

void ofGLRenderer::drawLine(const ofVec3f& a, const ofVec3f& b) {
    prepare(ofPrimitive::lines);
    batch.addLine(matrix, a, b, style.color.packed());
}

void ofGLRenderer::draw(const ofMesh& mesh, ofPolyRenderMode mode) {
    prepare(primitiveFor(mode));
    batch.addMesh(matrix, mesh, style.color.packed());
}

void ofGLRenderer::draw(const ofVboMesh& mesh, ofPolyRenderMode mode) {
    if (!contextAttached || mesh.getNumVertices() <= ofVboMesh::kBatchedVertices) {
        draw(static_cast<const ofMesh&>(mesh), mode);
        return;
    }
    flush(); // what was drawn before the mesh stays under it
    uploadBuffers(mesh);
    drawFromBuffers(mesh, mode);
}

void ofGLRenderer::uploadBuffers(const ofVboMesh& mesh) {
    if (mesh.uploaded) return;
    if (mesh.vertexBuffer == 0) glGenBuffers(1, &mesh.vertexBuffer);
    if (mesh.indexBuffer == 0) glGenBuffers(1, &mesh.indexBuffer);
    const auto usage = GLenum(mesh.getUsage());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.getNumVertices() * sizeof(ofVec3f)), mesh.getVertices().data(),
                 usage);
    // The triangles the batch would draw, so that both paths draw the same mesh the same way.
    std::vector<ofIndexType> triangles;
    triangles.reserve(mesh.getIndices().empty() ? mesh.getNumVertices() : mesh.getNumIndices());
    mesh.forEachTriangle([&](ofIndexType a, ofIndexType b, ofIndexType c) {
        triangles.insert(triangles.end(), {a, b, c});
    });
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(triangles.size() * sizeof(ofIndexType)), triangles.data(), usage);
    // The batch draws from client memory; a buffer left bound would turn its pointers into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    mesh.uploadedIndices = triangles.size();
    mesh.uploaded = true;
    ++mesh.uploadCount;
}

void ofGLRenderer::drawFromBuffers(const ofVboMesh& mesh, ofPolyRenderMode mode) {
    applyBlending(style.blending);
    applyLineWidth(style.lineWidth);
    GLfloat columnMajor[16];
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) columnMajor[c * 4 + r] = matrix.m[r][c];
    }
    glLoadIdentity();
    // Points and edges light the pixels they name, as in the batch (see submit).
    if (mode != OF_MESH_FILL) glTranslatef(halfPixel, halfPixel, 0);
    glMultMatrixf(columnMajor);
    // One colour for the whole mesh, and no circle to cut: every fragment stays.
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glColor4ub(style.color.r, style.color.g, style.color.b, style.color.a);
    glTexCoord3f(0, 0, 0);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
    glVertexPointer(3, GL_FLOAT, sizeof(ofVec3f), nullptr);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
    const auto triangleIndices = GLsizei(mesh.uploadedIndices);
    switch (mode) {
    case OF_MESH_POINTS: glDrawArrays(GL_POINTS, 0, GLsizei(mesh.getNumVertices())); break;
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
    ++submitCount;
}

void ofGLRenderer::drawString(const std::string& text, float x, float y, float z) {
    prepare(ofPrimitive::triangles);
    ofMatrix4x4 at = matrix;
    if (z != 0) at = at * ofMatrix4x4::translation(0, 0, z);
    batch.addString(at, text, x, y, style.color.packed());
}

void ofGLRenderer::releaseBuffers(unsigned int vertexBuffer, unsigned int indexBuffer) {
    if (!contextAttached) return; // the context took its buffers with it
    const GLuint names[2] = {vertexBuffer, indexBuffer};
    glDeleteBuffers(2, names);
}

void ofGLRenderer::applyBlending(bool on) {
    if (on == appliedBlending) return;
    if (on) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    appliedBlending = on;
}

void ofGLRenderer::applyLineWidth(float width) {
    if (width == appliedLineWidth) return;
    glLineWidth(width);
    appliedLineWidth = width;
}

void ofGLRenderer::submit() {
    if (!contextAttached) return;
    applyBlending(batchBlending);
    if (batch.getPrimitive() == ofPrimitive::lines) applyLineWidth(batchLineWidth);
    // Lines and points on whole coordinates light the pixels they name: a line along x = 0 is
    // the window's first column, not half in the column before it.
    const bool thin = batch.getPrimitive() != ofPrimitive::triangles;
    if (thin) glTranslatef(halfPixel, halfPixel, 0);
    const ofDrawVertex* v = batch.vertices.data();
    glVertexPointer(2, GL_FLOAT, sizeof(ofDrawVertex), &v->x);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(ofDrawVertex), &v->color);
    glTexCoordPointer(3, GL_FLOAT, sizeof(ofDrawVertex), &v->u);
    glDrawElements(glMode(batch.getPrimitive()), GLsizei(batch.indices.size()), GL_UNSIGNED_INT, batch.indices.data());
    if (thin) glLoadIdentity();
    ++submitCount;
}

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer() {
    // Never destroyed: windows and meshes that go during the program's exit still reach it.
    static const auto* renderer = new std::shared_ptr<ofGLRenderer>(std::make_shared<ofGLRenderer>());
    return *renderer;
}
