#pragma once

#include <cstdint>

#include "ofRenderBackend.h"
#include "platform/ofGLMeshBuffers.h"
#include "platform/ofGLProgram.h"

// The desktop's backend: OpenGL 2.1 in the window's context. Batches go to the card from client
// memory in one draw each, through programs that also cut filled circles out of their quads;
// big meshes are drawn from vertex buffers kept for them (ofGLMeshBuffers). The renderer calls it only
// while it is attached, with the context current.
class ofGLBackend final : public ofRenderBackend {
  public:
    bool attach(const ofShaderSources& sources) override;
    void detach() override;
    bool hasContext() const override { return programs.exact != 0; }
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
    void applyState(const ofDrawState& state);
    void useProgram(unsigned int name);

    ofGLPrograms programs;         // none while detached
    unsigned int programInUse = 0; // GL name
    float halfPixel = 0.5f;        // half a framebuffer pixel, in window pixels
    ofDrawState applied;           // GL's state as last set, so unchanged state is not set again
    ofGLMeshBuffers meshes;        // the big meshes' buffers
};
