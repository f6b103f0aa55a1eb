#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofDrawList.h"
#include "ofMatrix4x4.h"
#include "ofNullBackend.h"
#include "ofRenderBackend.h"
#include "ofStyle.h"

// The renderer: style, matrix stack and the frame's batch. Every draw call is transformed on the
// CPU and appended to one batch, which goes to the backend in a single draw when the frame ends or
// when something forces it (a change of primitive, blending or line width, a clear, a read-back).
// The backend is the context's (OpenGL 2.1, or WebGL 1 in a browser) while the window has one
// attached, and a null backend that draws nowhere otherwise, so that drawing code can be tested
// without a display. It keeps its name from the API it was first written for; the graphics calls
// themselves live in the backends.
class ofGLRenderer {
  public:
    ofGLRenderer();
    ~ofGLRenderer();

    // Called by the window once its context is current: the context backend builds its program
    // and from then on draws. False when the program does not compile or link, after a fatal line
    // naming the stage with the API's log; the renderer then stays without a context and the
    // window gives up.
    [[nodiscard]] bool attachContext();
    // Called by the window while its context is still current, just before it goes; frees the
    // program and every mesh buffer. Drawing goes to the null backend again.
    void detachContext();
    bool hasContext() const { return backend->hasContext(); }
    // The sources the next attachContext builds from; the context backend's own until changed
    // (tests hand in broken ones to see the failure).
    void setShaderSources(const ofShaderSources& sources);
    const ofShaderSources& getShaderSources() const { return shaderSources; }
    // Draws into another backend until called with null, which goes back to the default one: the
    // context's while attached, the null backend otherwise. For tests that read what was drawn.
    void useBackend(ofRenderBackend* other);

    // Begins a frame: sets up the screen, then clears it. The frame loop calls it every frame;
    // tests and benchmarks that draw outside the loop call it the same way.
    void beginFrame(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // Viewport from the framebuffer, coordinates in window pixels, identity transform.
    void setupScreen(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // To the background colour; drops what was drawn so far. While a beforeNextDraw hook waits,
    // the clear waits with it, so that the batch fills while the picture before it is made.
    void clear();
    void flush();               // submits the batch, or a clear still waiting
    void finish();              // flush, then waits for the card (benchmarks)
    ofFramePixels readPixels(); // flush, then reads the back buffer
    // Called once, just before the next thing reaches the framebuffer (a batch, a buffered mesh, a
    // read-back, a waiting clear): where the frame loop swaps a picture it left for later, so that
    // nothing lands on it. Null takes it back.
    void beforeNextDraw(std::function<void()> hook) { nextDraw = std::move(hook); }

    // Style.
    void setBackgroundColor(const ofColor& c) { background = c; }
    const ofColor& getBackgroundColor() const { return background; }
    void setColor(const ofColor& c) { style.color = c; }
    void setFill(bool fill) { style.fill = fill; }
    void setLineWidth(float width);
    void setBlending(bool on) { style.blending = on; }
    void setCircleResolution(int segments);
    const ofStyle& getStyle() const { return style; }
    void pushStyle();
    void popStyle();

    // Transform.
    void pushMatrix();
    void popMatrix();
    void translate(float x, float y, float z);
    void rotate(float degrees, float x, float y, float z);
    const ofMatrix4x4& getMatrix() const { return matrix; }

    // Drawing in the current style and transform.
    void drawCircle(float x, float y, float radius);
    void drawLine(const ofVec3f& a, const ofVec3f& b);
    // A mesh's triangles into the batch (see ofForEachTriangle), their edges or their vertices.
    void drawMesh(const std::vector<ofVec3f>& vertices, const std::vector<ofIndexType>& indices, ofPolyRenderMode mode);
    // A mesh with buffers of its own: batched when it is small (see ofVboMesh), else drawn by the
    // backend from its buffers.
    void drawMesh(const ofMeshBuffer& mesh, ofPolyRenderMode mode);
    void drawString(const std::string& text, float x, float y, float z);

    // A buffered mesh is going: its buffers go with it.
    void releaseMeshBuffers(uint64_t meshId);
    ofMeshBufferInfo getMeshBufferInfo(uint64_t meshId) const { return backend->getMeshBufferInfo(meshId); }

    // The batch not yet submitted, for tests.
    const ofDrawList& getDrawList() const { return batch; }
    int getSubmitCount() const { return submitCount; }

  private:
    void prepare(ofPrimitive primitive);
    void submit();
    void submitBatch();      // flush, leaving a waiting clear to wait
    void reachFramebuffer(); // runs the beforeNextDraw hook and a waiting clear, if there are any

    ofStyle style;
    std::vector<ofStyle> styleStack;
    ofMatrix4x4 matrix;
    std::vector<ofMatrix4x4> matrixStack;
    ofColor background{0, 0, 0, 255};

    std::vector<ofVec2f> unitCircle; // the rim at radius 1 for style.circleResolution
    ofDrawList batch;
    ofDrawState batchState; // the blending and line width the batch is drawn under

    std::unique_ptr<ofRenderBackend> contextBackend; // the platform's, drawing only while attached
    ofNullBackend nullBackend;                       // where drawing goes without a context
    ofRenderBackend* backend = &nullBackend;         // one of the two, or one a test handed in
    bool attached = false;                           // contextBackend has built its program
    ofShaderSources shaderSources;
    int submitCount = 0;                 // draws that reached a context since start, for tests and benchmarks
    std::function<void()> nextDraw;      // see beforeNextDraw
    std::optional<ofColor> waitingClear; // the background of a clear made while nextDraw waited
};

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer();
