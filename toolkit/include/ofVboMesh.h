#pragma once

#include "ofMesh.h"

// A mesh that can live in a vertex buffer on the graphics card. The buffer is filled once, the
// first time the renderer draws the mesh from it, and again only after the mesh has changed.
// Small meshes are cheaper to batch with the other geometry of the frame than to draw with a
// call of their own, so the renderer may draw them without ever filling a buffer.
class ofVboMesh : public ofMesh {
  public:
    ofVboMesh() = default;
    ofVboMesh(const ofVboMesh& other);
    ofVboMesh& operator=(const ofVboMesh& other);
    ofVboMesh& operator=(const ofMesh& mesh);
    ~ofVboMesh() override;

    // OpenGL buffer usage: OF_GL_STATIC_DRAW for meshes that never change.
    void setUsage(int usage);
    int getUsage() const { return usage; }

    void draw(ofPolyRenderMode mode) const override;
    using ofMesh::draw;

    // Renderer-side state: the GL buffers and whether they hold the current vertices.
    unsigned int vertexBuffer = 0; // GL name, 0 until uploaded; owned by this mesh
    unsigned int indexBuffer = 0;  // GL name, 0 until uploaded; owned by this mesh
    bool uploaded = false;         // false when the vertices changed since the last upload
    int uploadCount = 0;           // how many times the buffers were filled

  private:
    void changed() override { uploaded = false; }
    void releaseBuffers();

    int usage = 0x88E8; // GL_DYNAMIC_DRAW until the owner says otherwise
};
