#pragma once

#include <cstdint>

#include "ofDrawList.h"
#include "ofRenderBackend.h"
#include "platform/ofGLMeshBuffers.h"
#include "platform/ofGLProgram.h"

// The web's backend: WebGL 1 in the canvas's context, GLSL ES 1.00. Everything goes through
// attributes and a matrix uniform from buffers, as WebGL has no fixed function and no client
// arrays; lines are drawn as quads and wireframes as such lines, since WebGL promises no line wider
// than a pixel and has no polygon mode. Circles are cut by the same fragment stage as on the
// desktop. The renderer calls it only while it is attached, with the context current.
class ofWebGLBackend final : public ofRenderBackend {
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
    // Where a program keeps its uniforms.
    struct Uniforms {
        int projection = -1; // window pixels to clip space
        int model = -1;      // a buffered mesh's own pixels to window pixels
        int nudge = -1;      // window pixels added to lines and points, see submit
        int pointSize = -1;  // framebuffer pixels
    };

    // A list of triangles, moved by nudge window pixels (lines and points, see kPixelMiddle).
    void drawTriangles(const ofDrawList& triangles, const ofDrawState& state, float nudge);
    void useProgram(unsigned int name, const ofMatrix4x4& model, float nudge);
    void applyBlending(bool on);
    void bindBatch(const ofDrawList& list);

    ofGLPrograms programs; // none while detached
    Uniforms exactUniforms, roundUniforms;
    unsigned int programInUse = 0;
    unsigned int batchVertices = 0, batchIndices = 0; // GL names of the buffers every batch goes through
    int windowWidth = 0, windowHeight = 0;            // CSS pixels
    int framebufferWidth = 0, framebufferHeight = 0;  // device pixels
    bool blending = false;                            // GL's state as last set
    ofDrawList widened;                               // lines as quads, made again for each batch of lines
    ofGLMeshBuffers meshes;                           // the big meshes' buffers
};
