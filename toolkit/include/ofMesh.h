#pragma once

#include <cstddef>
#include <vector>

#include "ofConstants.h"
#include "ofTriangles.h"
#include "ofVec3f.h"

// Triangles as vertices and indices, in the caller's units (pixels for drawing). Without indices
// the vertices are taken three at a time.
class ofMesh {
  public:
    virtual ~ofMesh() = default;

    void clear();
    void addVertex(const ofVec3f& v);
    void addIndex(ofIndexType i);

    const std::vector<ofVec3f>& getVertices() const { return vertices; }
    const std::vector<ofIndexType>& getIndices() const { return indices; }
    size_t getNumVertices() const { return vertices.size(); }
    size_t getNumIndices() const { return indices.size(); }
    // Calls f(a, b, c) with the vertex indices of every whole triangle (see ofForEachTriangle).
    template <class F> void forEachTriangle(F&& f) const { ofForEachTriangle(vertices.size(), indices, f); }

    // Draws with the current colour and transform. The plain form always fills.
    void draw() const { draw(OF_MESH_FILL); }
    virtual void draw(ofPolyRenderMode mode) const;

  protected:
    virtual void changed() {} // after every change of the vertices or indices

    std::vector<ofVec3f> vertices;
    std::vector<ofIndexType> indices;
};
