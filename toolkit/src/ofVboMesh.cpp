#include "ofVboMesh.h"

#include "ofGLRenderer.h"

// Copies share no buffers: each mesh fills its own when first drawn from one.
ofVboMesh::ofVboMesh(const ofVboMesh& other) : ofMesh(other), usage(other.usage) {}

ofVboMesh& ofVboMesh::operator=(const ofVboMesh& other) {
    if (this != &other) {
        ofMesh::operator=(other);
        usage = other.usage;
        uploaded = false;
    }
    return *this;
}

ofVboMesh& ofVboMesh::operator=(const ofMesh& mesh) {
    ofMesh::operator=(mesh);
    uploaded = false;
    return *this;
}

ofVboMesh::~ofVboMesh() { releaseBuffers(); }

void ofVboMesh::setUsage(int newUsage) {
    if (newUsage != usage) uploaded = false;
    usage = newUsage;
}

void ofVboMesh::draw(ofPolyRenderMode mode) const { ofGetCurrentRenderer()->draw(*this, mode); }

void ofVboMesh::releaseBuffers() {
    if (vertexBuffer != 0 || indexBuffer != 0) ofGetCurrentRenderer()->releaseBuffers(vertexBuffer, indexBuffer);
    vertexBuffer = indexBuffer = 0;
}
