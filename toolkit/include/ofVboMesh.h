#pragma once

#include <cstddef>

#include "ofMesh.h"

// A mesh that can live in vertex buffers on the graphics card.
//
// Small meshes, up to kBatchedVertices, are cheaper to batch with the other geometry of the frame
// than to draw with a call of their own: the renderer draws them from the frame's batch and never
// gives them buffers, so setUsage only matters for bigger ones. A big mesh's buffers are filled the
// first time the renderer draws it, and again only after the mesh has changed.
class ofVboMesh : public ofMesh {
  public:
    static constexpr size_t kBatchedVertices = 64; // up to this many vertices: drawn from the batch

    ofVboMesh() = default;
    ofVboMesh(const ofVboMesh& other);
    ofVboMesh& operator=(const ofVboMesh& other);
    ofVboMesh& operator=(const ofMesh& mesh);
    ~ofVboMesh() override; // frees the buffers, if it has any

    // OpenGL buffer usage: OF_GL_STATIC_DRAW for meshes that never change. Big meshes only.
    void setUsage(int usage);
    int getUsage() const { return usage; }

    void draw(ofPolyRenderMode mode) const override;
    using ofMesh::draw;

    // For tests: whether the mesh has buffers, and how many times they were filled.
    bool hasBuffers() const { return vertexBuffer != 0; }
    int getUploadCount() const { return uploadCount; }

  private:
    friend class ofGLRenderer; // fills the buffers and draws from them

    void changed() override { uploaded = false; }
    void releaseBuffers();

    int usage = 0x88E8; // GL_DYNAMIC_DRAW until the owner says otherwise

    // The renderer's copy of the mesh on the card. Drawing fills it, so it changes under const:
    // a cache of the mesh, not part of it.
    mutable unsigned int vertexBuffer = 0; // GL name, 0 until first filled
    mutable unsigned int indexBuffer = 0;  // GL name, 0 until first filled
    mutable size_t uploadedIndices = 0;    // how many indices the index buffer holds
    mutable bool uploaded = false;         // false when the mesh changed since the buffers were filled
    mutable int uploadCount = 0;           // how many times the buffers were filled
};
