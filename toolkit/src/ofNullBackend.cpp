/*
 * Records what it is asked to draw instead of drawing it, until forget() empties the record.
 */
#include "ofNullBackend.h"

void ofNullBackend::setViewport(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    viewport = {windowWidth, windowHeight, framebufferWidth, framebufferHeight};
}

void ofNullBackend::clear(const ofColor& background) { clears.push_back(background); }

bool ofNullBackend::submit(const ofDrawList& batch, const ofDrawState& state) {
    // Keeps the sizes of the batch and not its contents, so the record does not depend on the
    // batch afterwards.
    submits.push_back({batch.getPrimitive(), batch.vertices.size(), batch.indices.size(), state});
    return false;
}

bool ofNullBackend::drawMesh(const ofMeshDraw& draw) {
    // A mesh without a vertex list is recorded with 0 vertices.
    meshDraws.push_back(
        {draw.mesh.id, draw.mesh.vertices ? draw.mesh.vertices->size() : 0, draw.mode, draw.color, draw.matrix});
    return false;
}

void ofNullBackend::releaseMesh(uint64_t meshId) { releasedMeshes.push_back(meshId); }

ofFramePixels ofNullBackend::readPixels() {
    ++readBacks;
    // There is no picture to read: the call is counted and the result is a default one.
    return {};
}

void ofNullBackend::forget() {
    submits.clear();
    meshDraws.clear();
    clears.clear();
    releasedMeshes.clear();
    viewport = {};
    readBacks = finishes = 0;
}
