// The benchmark's own platform unit: the only bench code that talks to OpenGL directly.
#include "floorDraw.h"

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>

FloorDraw::~FloorDraw() {
    const GLuint names[2] = {vertexBuffer, indexBuffer};
    if (vertexBuffer || indexBuffer) glDeleteBuffers(2, names);
}

void FloorDraw::upload(const std::vector<FloorVertex>& vertices, const std::vector<uint32_t>& indices) {
    if (!vertexBuffer) glGenBuffers(1, &vertexBuffer);
    if (!indexBuffer) glGenBuffers(1, &indexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(FloorVertex)), vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
    // The renderer draws from client memory; a buffer left bound would turn its pointers into offsets.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    indexCount = indices.size();
}

void FloorDraw::draw() {
    // Fixed function and exactly two arrays, whatever program and arrays the renderer keeps
    // enabled; its own state comes back afterwards, so its caches stay true.
    GLint program = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glUseProgram(0);
    glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
    for (const GLenum array : {GL_NORMAL_ARRAY, GL_TEXTURE_COORD_ARRAY, GL_SECONDARY_COLOR_ARRAY, GL_FOG_COORD_ARRAY,
                               GL_INDEX_ARRAY, GL_EDGE_FLAG_ARRAY}) {
        glDisableClientState(array);
    }
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glVertexPointer(2, GL_FLOAT, sizeof(FloorVertex), nullptr);
    glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(FloorVertex), reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    glDrawElements(GL_TRIANGLES, GLsizei(indexCount), GL_UNSIGNED_INT, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glPopClientAttrib();
    glUseProgram(GLuint(program));
    glFinish();
}

std::string glDescription() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + ", GL " + (version ? version : "?");
}
