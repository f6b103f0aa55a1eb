/*
 * Edits the vertex and index lists, calling changed() after each edit, and hands both to the
 * current renderer to draw.
 */
#include "ofMesh.h"

#include "ofGLRenderer.h"

void ofMesh::clear() {
    vertices.clear();
    indices.clear();
    changed();
}

void ofMesh::addVertex(const ofVec3f& v) {
    vertices.push_back(v);
    changed();
}

void ofMesh::addIndex(ofIndexType i) {
    indices.push_back(i);
    changed();
}

void ofMesh::draw(ofPolyRenderMode mode) const { ofGetCurrentRenderer()->drawMesh(vertices, indices, mode); }
