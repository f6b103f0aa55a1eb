#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ofConstants.h"
#include "ofVec3f.h"

using ofIndexType = uint32_t;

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
    // Calls f(a, b, c) with the vertex indices of every whole triangle whose vertices all exist, in
    // order; a trailing part of a triangle and indices past the last vertex are skipped. What the
    // renderer draws of a mesh, filled or as a wireframe, in the batch or from buffers.
    template <class F> void forEachTriangle(F&& f) const;

    // Draws with the current colour and transform. The plain form always fills.
    void draw() const { draw(OF_MESH_FILL); }
    virtual void draw(ofPolyRenderMode mode) const;

  protected:
    virtual void changed() {} // after every change of the vertices or indices

    std::vector<ofVec3f> vertices;
    std::vector<ofIndexType> indices;
};

template <class F> void ofMesh::forEachTriangle(F&& f) const {
    const auto count = static_cast<ofIndexType>(vertices.size());
    const size_t n = indices.empty() ? vertices.size() : indices.size();
    auto index = [&](size_t k) { return indices.empty() ? ofIndexType(k) : indices[k]; };
    for (size_t k = 0; k + 2 < n; k += 3) {
        const ofIndexType a = index(k), b = index(k + 1), c = index(k + 2);
        if (a < count && b < count && c < count) f(a, b, c);
    }
}
