#pragma once

#include <cstdint>

#include "ofDrawList.h"
#include "ofRenderBackend.h"
#include "platform/ofGLMeshBuffers.h"
#include "platform/ofGLProgram.h"

// The backend of OpenGL 2.1 (GLSL 1.20) on the desktop and WebGL 1 (GLSL ES 1.00) in a browser:
// batches and big meshes from buffers, through attributes and matrix uniforms. Called only while
// attached, with the context current.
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
    struct Uniforms {
        int projection = -1; // window pixels to clip space
        int model = -1;      // a buffered mesh's own pixels to window pixels
        int nudge = -1;      // window pixels added to lines and points
        int pointSize = -1;  // framebuffer pixels
    };

    bool checkPrograms(); // waits for the started programs and finds their uniforms; detaches when they failed
#ifdef __EMSCRIPTEN__
    static void checkStartedPrograms(void* self); // checkPrograms once, and the program stops if they failed
#endif
    void drawList(const ofDrawList& list, unsigned int mode, const ofDrawState& state, float nudge);
    void useProgram(unsigned int name, const ofMatrix4x4& model, float nudge);
    void applyState(const ofDrawState& state, bool lines);
    float thinPixel() const; // how wide a line of width 1, or a point, is: window pixels

    ofGLPrograms programs; // none while detached
    Uniforms exactUniforms, roundUniforms;
    unsigned int programInUse = 0;
    unsigned int batchVertices = 0, batchIndices = 0; // GL names of the buffers every batch goes through
    int windowWidth = 0, windowHeight = 0;            // window pixels
    int framebufferWidth = 0, framebufferHeight = 0;  // framebuffer pixels
    ofDrawState applied;                              // GL's state as last set
    ofDrawList widened;                               // lines as quads, where GL draws no wide lines
    ofGLMeshBuffers meshes;                           // the big meshes' buffers
};
