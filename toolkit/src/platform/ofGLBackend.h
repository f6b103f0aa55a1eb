#pragma once

#include <cstdint>
#include <unordered_map>

#include "ofRenderBackend.h"

// The desktop's backend: OpenGL 2.1 in the window's context. Batches go to the card from client
// memory in one draw each, through a program that also cuts filled circles out of their quads;
// big meshes are drawn from vertex buffers kept here, one pair per mesh. The renderer calls it only
// while it is attached, with the context current.
class ofGLBackend final : public ofRenderBackend {
  public:
    bool attach(const ofShaderSources& sources) override;
    void detach() override;
    bool hasContext() const override { return program != 0; }
    ofShaderSources getToolkitSources() const override;

    void setViewport(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) override;
    void clear(const ofColor& background) override;
    bool submit(const ofDrawList& batch, const ofDrawState& state) override;
    bool drawMesh(const ofMeshDraw& draw) override;
    void releaseMesh(uint64_t meshId) override;
    ofMeshBufferInfo getMeshBufferInfo(uint64_t meshId) const override;
    void finish() override;
    ofFramePixels readPixels() override;

  private:
    // A mesh's buffers on the card.
    struct Buffers {
        unsigned int vertices = 0; // GL names
        unsigned int indices = 0;
        size_t triangleIndices = 0; // what the index buffer holds
        uint64_t version = 0;       // of the mesh they were filled from
        int uploads = 0;
    };
    Buffers& upload(const ofMeshBuffer& mesh);
    void applyState(const ofDrawState& state);
    void useProgram(unsigned int name);

    // GL names, 0 while detached. Both are built from the same sources: the round one cuts circles
    // by their radius alone (see ofDrawList::hasExactCircles).
    unsigned int program = 0;
    unsigned int roundProgram = 0;
    unsigned int programInUse = 0;
    float halfPixel = 0.5f; // half a framebuffer pixel, in window pixels
    ofDrawState applied;    // GL's state as last set, so unchanged state is not set again
    std::unordered_map<uint64_t, Buffers> meshes;
};
