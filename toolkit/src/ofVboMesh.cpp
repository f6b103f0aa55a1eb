/*
 * A mesh whose buffers the renderer keeps under the mesh's id. Drawing passes that id with the
 * version, the usage and pointers to the lists.
 */
#include "ofVboMesh.h"

#include <atomic>

#include "ofGLRenderer.h"

namespace {
uint64_t newMeshId() {
    static std::atomic<uint64_t> last{0};
    // Counts from 1, and atomically, so meshes made on different threads still get different ids.
    return ++last;
}
} // namespace

ofVboMesh::ofVboMesh() : id(newMeshId()) {}

// Copies share no buffers: each mesh fills its own when first drawn from one.
ofVboMesh::ofVboMesh(const ofVboMesh& other) : ofMesh(other), id(newMeshId()), usage(other.usage) {}

// The id stays this mesh's own; only contents and usage are taken over.
ofVboMesh& ofVboMesh::operator=(const ofVboMesh& other) {
    if (this != &other) {
        ofMesh::operator=(other);
        usage = other.usage;
        changed();
    }
    return *this;
}

ofVboMesh& ofVboMesh::operator=(const ofMesh& mesh) {
    ofMesh::operator=(mesh);
    changed();
    return *this;
}

// Needs a current renderer still, since the buffers are released through it.
ofVboMesh::~ofVboMesh() { ofGetCurrentRenderer()->releaseMeshBuffers(id); }

void ofVboMesh::setUsage(int newUsage) {
    // Setting the same usage again does not count as a change.
    if (newUsage != usage) changed();
    usage = newUsage;
}

void ofVboMesh::draw(ofPolyRenderMode mode) const {
    ofGetCurrentRenderer()->drawMesh(ofMeshBuffer{id, version, usage, &vertices, &indices}, mode);
}

bool ofVboMesh::hasBuffers() const { return ofGetCurrentRenderer()->getMeshBufferInfo(id).hasBuffers; }
int ofVboMesh::getUploadCount() const { return ofGetCurrentRenderer()->getMeshBufferInfo(id).uploads; }
