#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofConstants.h"
#include "ofMatrix4x4.h"
#include "ofTriangles.h"
#include "ofVec3f.h"

class ofDrawList;

// RGB pixels read back from the framebuffer, rows from the top of the window down.
struct ofFramePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    ofColor at(int x, int y) const { // transparent black outside
        if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0, 0};
        const unsigned char* p = &rgb[(size_t(y) * width + x) * 3];
        return {p[0], p[1], p[2], 255};
    }
};

// The sources of the one program every draw goes through, a vertex and a fragment stage, in the
// shading language of the backend's context.
struct ofShaderSources {
    std::string vertex;
    std::string fragment;
};

// The style a draw is made under, beyond its vertices' own colours.
struct ofDrawState {
    bool blending = true; // source alpha, one minus source alpha
    float lineWidth = 1;  // pixels; lines only
};

// Meshes up to this many vertices are cheaper to batch with the other geometry of the frame than
// to draw with a call of their own: the renderer draws them from the batch, never from buffers.
constexpr size_t ofBatchedMeshVertices = 64;

// A mesh with buffers of its own in the backend (ofVboMesh), as the renderer hands it on. The
// vertices and indices are the mesh's, read during the call only.
struct ofMeshBuffer {
    uint64_t id = 0;      // the mesh's, unique for the process; the key of the backend's buffers
    uint64_t version = 0; // changes with every change of the mesh: the buffers are filled again
    int usage = OF_GL_DYNAMIC_DRAW;
    const std::vector<ofVec3f>* vertices = nullptr;
    const std::vector<ofIndexType>* indices = nullptr;
};

// One draw of such a mesh: where, in what colour and how.
struct ofMeshDraw {
    ofMeshBuffer mesh;
    ofMatrix4x4 matrix; // to window pixels
    ofColor color;
    ofPolyRenderMode mode = OF_MESH_FILL;
    ofDrawState state;
};

struct ofMeshBufferInfo {
    bool hasBuffers = false; // the backend holds buffers for the mesh
    int uploads = 0;         // how many times it filled them
};

// Where the renderer's finished work goes: the frame's batches and the buffered meshes, clears,
// the viewport and read-backs. A context backend draws with a graphics API in the window's
// context (OpenGL 2.1 on the desktop, WebGL 1 in a browser); the null backend records what it
// was given, for tests. Everything is called on the frame-loop thread, with the context current.
class ofRenderBackend {
  public:
    virtual ~ofRenderBackend() = default;

    // The context is current: builds the program from sources and sets the API's state. False,
    // after a fatal line naming what failed, when the program does not build.
    [[nodiscard]] virtual bool attach(const ofShaderSources& sources) = 0;
    // The context is still current and about to go: frees the program and every mesh buffer.
    virtual void detach() = 0;
    virtual bool hasContext() const = 0;                   // false for a backend that draws nowhere
    virtual ofShaderSources getToolkitSources() const = 0; // the program attach builds by default

    // Viewport from the framebuffer, coordinates in window pixels, y down.
    virtual void setViewport(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) = 0;
    virtual void clear(const ofColor& background) = 0;
    // Draws a batch in one go; true when it reached a context.
    virtual bool submit(const ofDrawList& batch, const ofDrawState& state) = 0;
    // Draws a buffered mesh, filling its buffers first when they are missing or out of date; true
    // when it reached a context.
    virtual bool drawMesh(const ofMeshDraw& draw) = 0;
    virtual void releaseMesh(uint64_t meshId) = 0; // the mesh is going: its buffers with it
    virtual ofMeshBufferInfo getMeshBufferInfo(uint64_t meshId) const = 0;
    virtual void finish() = 0;              // waits until everything drawn so far is done
    virtual ofFramePixels readPixels() = 0; // the back buffer; empty without a context
};
