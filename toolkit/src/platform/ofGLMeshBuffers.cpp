#include "ofGLMeshBuffers.h"

#include <vector>

#include "platform/ofGL.h"

// The toolkit's copies of GL's values, which its headers keep so as not to include GL: a mesh's
// usage goes to glBufferData as it is, and its indices are drawn as GL_UNSIGNED_INT.
static_assert(OF_GL_STATIC_DRAW == GL_STATIC_DRAW && OF_GL_DYNAMIC_DRAW == GL_DYNAMIC_DRAW, "buffer usages");
static_assert(sizeof(ofIndexType) == sizeof(GLuint), "indices are drawn as GL_UNSIGNED_INT");

const ofGLMeshBuffers::Buffers& ofGLMeshBuffers::upload(const ofMeshBuffer& mesh) {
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
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    buffers.triangleIndices = triangles.size();
    buffers.version = mesh.version;
    ++buffers.uploads;
    return buffers;
}

void ofGLMeshBuffers::release(uint64_t meshId) {
    const auto at = meshes.find(meshId);
    if (at == meshes.end()) return;
    const GLuint names[2] = {at->second.vertices, at->second.indices};
    glDeleteBuffers(2, names);
    meshes.erase(at);
}

void ofGLMeshBuffers::releaseAll() {
    for (const auto& [id, buffers] : meshes) {
        const GLuint names[2] = {buffers.vertices, buffers.indices};
        glDeleteBuffers(2, names);
    }
    meshes.clear();
}

ofMeshBufferInfo ofGLMeshBuffers::getInfo(uint64_t meshId) const {
    const auto at = meshes.find(meshId);
    if (at == meshes.end()) return {};
    return {at->second.vertices != 0, at->second.uploads};
}
