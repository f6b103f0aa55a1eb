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

// The OpenGL 2.1 renderer. Every draw call is transformed on the CPU and appended to one batch,
// which goes to the card in a single draw when the frame ends or when something forces it (a
// change of primitive, blending or line width, a clear, a read-back). Without a GL context the
// batch is built all the same and simply dropped, so drawing code can be tested headless.
class ofGLRenderer {
  public:
    ofGLRenderer();
    ~ofGLRenderer();

    // Called by the window once its context is current, and when it goes.
    void attachContext();
    void detachContext();
    bool hasContext() const { return contextAttached; }

    // Per frame, by the frame loop: viewport from the framebuffer, coordinates in window pixels.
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
    void draw(const ofVboMesh& mesh, ofPolyRenderMode mode);
    void drawString(const std::string& text, float x, float y, float z);

    // Frees the buffers of a mesh that is going away.
    void releaseBuffers(unsigned int vertexBuffer, unsigned int indexBuffer);

    // The batch not yet submitted, for tests.
    const ofDrawList& getDrawList() const { return batch; }
    int getSubmitCount() const { return submitCount; }

  private:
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

    bool contextAttached = false;
    float halfPixel = 0.5f;       // half a framebuffer pixel, in window pixels
    bool appliedBlending = false; // GL state as last set, so unchanged state is not set again
    float appliedLineWidth = 1;
    int submitCount = 0; // draws sent to GL since start, for tests and benchmarks
};

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer();
