#pragma once

#include <cstddef>
#include <cstdint>

#include "ofMesh.h"
#include "ofRenderBackend.h"

// A mesh that can live in vertex buffers on the graphics card.
//
// Small meshes, up to kBatchedVertices, are cheaper to batch with the other geometry of the frame
// than to draw with a call of their own: the renderer draws them from the frame's batch and never
// gives them buffers, so setUsage only matters for bigger ones. A big mesh's buffers belong to the
// renderer's backend, which knows them by the mesh's id: it fills them the first time it draws the
// mesh, and again only after the mesh has changed.
class ofVboMesh : public ofMesh {
  public:
    static constexpr size_t kBatchedVertices = ofBatchedMeshVertices; // up to this many: from the batch

    ofVboMesh();
    ofVboMesh(const ofVboMesh& other); // the same vertices, buffers of its own
    ofVboMesh& operator=(const ofVboMesh& other);
    ofVboMesh& operator=(const ofMesh& mesh);
    ~ofVboMesh() override; // its buffers, if it has any, go with it

    // OpenGL buffer usage: OF_GL_STATIC_DRAW for meshes that never change. Big meshes only.
    void setUsage(int usage);
    int getUsage() const { return usage; }

    void draw(ofPolyRenderMode mode) const override;
    using ofMesh::draw;

    // For tests: whether the backend holds buffers for the mesh, and how many times it filled them.
    bool hasBuffers() const;
    int getUploadCount() const;

  private:
    void changed() override { ++version; }

    uint64_t id;                    // unique for the process: the backend's key for the buffers
    uint64_t version = 0;           // one more after every change; buffers of another version are out of date
    int usage = OF_GL_DYNAMIC_DRAW; // until the owner says otherwise
};
