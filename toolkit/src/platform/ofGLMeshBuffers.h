#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "ofRenderBackend.h"

// The buffers on the card of the big meshes a backend draws, one pair each, keyed by the mesh's id:
// filled when missing or when the mesh has changed since, freed when the mesh goes or the context
// does. Call with the context current.
class ofGLMeshBuffers {
  public:
    struct Buffers {
        unsigned int vertices = 0;  // GL names: positions, three floats each
        unsigned int indices = 0;   // the mesh's whole triangles (see ofForEachTriangle)
        size_t triangleIndices = 0; // how many the index buffer holds
        uint64_t version = 0;       // of the mesh they were filled from
        int uploads = 0;
    };

    ofGLMeshBuffers() = default;
    ofGLMeshBuffers(const ofGLMeshBuffers&) = delete;
    ofGLMeshBuffers& operator=(const ofGLMeshBuffers&) = delete;

    // The mesh's buffers, filled first when they are missing or out of date; none stays bound.
    const Buffers& upload(const ofMeshBuffer& mesh);
    void release(uint64_t meshId);
    void releaseAll(); // the context is about to go
    ofMeshBufferInfo getInfo(uint64_t meshId) const;

  private:
    std::unordered_map<uint64_t, Buffers> meshes;
};
