#pragma once

#include <cstdint>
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

// What the renderer needs of whoever shows the frames' pictures (the frame loop's ofPresenter):
// the renderer tells it before anything reaches the framebuffer, and holds a clear back while a
// picture waits.
class ofPictureShower {
  public:
    virtual bool hasWaitingPicture() const = 0;
    virtual void beforeDraw() = 0; // a batch, a buffered mesh, a read-back or a waiting clear comes next

  protected:
    ~ofPictureShower() = default;
};

// The renderer: style, matrix stack and the frame's batch. Every draw is transformed on the CPU into
// one batch, which goes to the backend in one draw when the frame ends or something forces it (a
// change of primitive, blending or line width, a clear, a read-back). It draws through the
// platform's backend while a context is attached, and through a null backend otherwise.
class ofGLRenderer {
  public:
    ofGLRenderer(); // on the null backend until a context is attached
    ~ofGLRenderer();

    // With the context current: builds the program in the platform's backend, given here by the
    // runner and kept from then on, or in the one kept before (tests attach again); false, after a
    // fatal line, when it does not build, or without any backend.
    [[nodiscard]] bool attachContext(std::unique_ptr<ofRenderBackend> platformBackend = nullptr);
    // With the context still current, before it goes: frees the program and every mesh buffer.
    void detachContext();
    bool hasContext() const { return backend->hasContext(); }
    // What the next attachContext builds: the backend's own until changed (tests break them), and
    // none before a backend is given.
    void setShaderSources(const ofShaderSources& sources);
    ofShaderSources getShaderSources() const;
    // Draws into another backend, for tests; null goes back to the context's or the null one.
    void useBackend(ofRenderBackend* other);

    // Sets up the screen, then clears it: the frame loop, tests and benchmarks, every frame.
    void beginFrame(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // Viewport from the framebuffer, coordinates in window pixels, identity transform.
    void setupScreen(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // To the background colour; drops what was drawn so far. While the presenter's picture waits,
    // the clear waits with it, so that the batch fills while the picture before it is made.
    void clear();
    void flush();               // submits the batch, or a clear still waiting
    void finish();              // flush, then waits for the card (benchmarks, the presenter)
    void waitForDevice();       // waits for what the card was given, drawing nothing more (a waiting clear waits on)
    ofFramePixels readPixels(); // flush, then reads the back buffer
    // Who shows the frames' pictures (the frame loop's): told just before anything reaches the
    // framebuffer (a batch, a buffered mesh, a read-back, a waiting clear). Null for nobody.
    void setPresenter(ofPictureShower* shower) { presenter = shower; }
    ofPictureShower* getPresenter() const { return presenter; }
    // Back to the state it was made in, its context kept: default style and background, no
    // stacks, an empty batch, its own backend, nothing counted. A test process runs many
    // programs' worth of drawing one after another; each test starts here.
    void resetState();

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
    // A mesh with buffers of its own: batched when small (see ofVboMesh), else drawn from them.
    void drawMesh(const ofMeshBuffer& mesh, ofPolyRenderMode mode);
    void drawString(const std::string& text, float x, float y, float z);
    // What drawString drew since the last clear, each string on lines of its own: the picture's
    // words, which a page shows as text too.
    const std::string& getDrawnText() const { return drawnText; }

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
    void reachFramebuffer(); // tells the presenter, then clears if a clear waits

    ofStyle style;
    std::vector<ofStyle> styleStack;
    ofMatrix4x4 matrix;
    std::vector<ofMatrix4x4> matrixStack;
    ofColor background{0, 0, 0, 255};

    std::vector<ofVec2f> unitCircle; // the rim at radius 1 for style.circleResolution
    ofDrawList batch;
    std::string drawnText;  // see getDrawnText
    ofDrawState batchState; // the blending and line width the batch is drawn under

    std::unique_ptr<ofRenderBackend> contextBackend; // the platform's once attached, drawing only while attached
    ofNullBackend nullBackend;                       // where drawing goes without a context
    ofRenderBackend* backend = &nullBackend;         // one of the two, or one a test handed in
    bool attached = false;                           // contextBackend has built its program
    std::optional<ofShaderSources> shaderSources;    // set by setShaderSources; else the backend's own
    int submitCount = 0;                  // draws that reached a context since made or reset, for tests and benchmarks
    ofPictureShower* presenter = nullptr; // see setPresenter; not owned
    std::optional<ofColor> waitingClear;  // the background of a clear made while a picture waited
};

// The process's renderer, made on first use, on the null backend until the runner attaches the
// platform's backend with its window's context.
const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer();
