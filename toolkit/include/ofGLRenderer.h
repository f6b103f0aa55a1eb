#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ofColor.h"
#include "ofDrawList.h"
#include "ofMatrix4x4.h"
#include "ofStyle.h"

class ofMesh;
class ofVboMesh;

// RGB pixels read back from the framebuffer, rows from the top of the window down.
struct ofFramePixels {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    ofColor at(int x, int y) const;
};

// The sources of the one program every draw goes through: GLSL 1.20, a vertex and a fragment stage.
struct ofShaderSources {
    std::string vertex;
    std::string fragment;
};

// The OpenGL 2.1 renderer. Every draw call is transformed on the CPU and appended to one batch,
// which goes to the card in a single draw when the frame ends or when something forces it (a
// change of primitive, blending or line width, a clear, a read-back). Without a GL context the
// batch is built all the same and simply dropped, so drawing code can be tested headless.
class ofGLRenderer {
  public:
    ofGLRenderer();
    ~ofGLRenderer();

    // Called by the window once its context is current: builds the program and sets GL's state.
    // False when the program does not compile or link, after a fatal line naming the stage with
    // GL's log; the renderer then stays without a context and the window gives up.
    [[nodiscard]] bool attachContext();
    // Called by the window while its context is still current, just before it goes; frees the program.
    void detachContext();
    bool hasContext() const { return contextAttached; }
    // The sources the next attachContext builds from; the toolkit's own until changed (tests hand
    // in broken ones to see the failure).
    void setShaderSources(const ofShaderSources& sources);
    const ofShaderSources& getShaderSources() const { return shaderSources; }

    // Begins a frame: sets up the screen, then clears it. The frame loop calls it every frame;
    // tests and benchmarks that draw outside the loop call it the same way.
    void beginFrame(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    // Viewport from the framebuffer, coordinates in window pixels, identity transform.
    void setupScreen(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight);
    void clear();               // to the background colour; drops what was drawn so far
    void flush();               // submits the batch
    void finish();              // flush, then waits for the card (benchmarks)
    ofFramePixels readPixels(); // flush, then reads the back buffer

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
    void draw(const ofMesh& mesh, ofPolyRenderMode mode);
    void draw(const ofVboMesh& mesh, ofPolyRenderMode mode); // batched or from its buffers, see ofVboMesh.h
    void drawString(const std::string& text, float x, float y, float z);

    // Frees the buffers of a mesh that is going away.
    void releaseBuffers(unsigned int vertexBuffer, unsigned int indexBuffer);

    // The batch not yet submitted, for tests.
    const ofDrawList& getDrawList() const { return batch; }
    int getSubmitCount() const { return submitCount; }

  private:
    // A big ofVboMesh: its buffers filled when the mesh changed since last time, then one draw
    // from them. Small ones go into the batch like any other mesh.
    void uploadBuffers(const ofVboMesh& mesh);
    void drawFromBuffers(const ofVboMesh& mesh, ofPolyRenderMode mode);
    void prepare(ofPrimitive primitive);
    void submit();
    void applyBlending(bool on);
    void applyLineWidth(float width);

    ofStyle style;
    std::vector<ofStyle> styleStack;
    ofMatrix4x4 matrix;
    std::vector<ofMatrix4x4> matrixStack;
    ofColor background{0, 0, 0, 255};

    std::vector<ofVec2f> unitCircle; // the rim at radius 1 for style.circleResolution
    ofDrawList batch;
    bool batchBlending = true; // the blending the batch was drawn under
    float batchLineWidth = 1;  // the line width the batch was drawn under

    ofShaderSources shaderSources;
    bool contextAttached = false;
    unsigned int program = 0;     // GL name of the program in use, 0 without a context
    float halfPixel = 0.5f;       // half a framebuffer pixel, in window pixels
    bool appliedBlending = false; // GL state as last set, so unchanged state is not set again
    float appliedLineWidth = 1;
    int submitCount = 0; // draws sent to GL since start, for tests and benchmarks
};

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer();
