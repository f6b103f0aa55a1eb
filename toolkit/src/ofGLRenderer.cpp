/*
 * Gathers drawing calls into a batch and hands it to the backend as late as it can: when the
 * primitive, the blending or a line's width changes, before a large mesh, or at a flush. Matrix
 * and colour go in with each shape, so changing them costs no submit. Batches, large meshes and
 * pixel reads pass through reachFramebuffer, which tells the presenter and then carries out a
 * clear that had to wait. Until attachContext succeeds, the null backend takes what is drawn.
 */
#include "ofGLRenderer.h"

#include <cmath>

#include "ofLog.h"

namespace {
// The widest line and roundest circle worth drawing: 16384 pixels cover the largest framebuffer,
// 1024 sides keep any circle round (ofDrawList::kRoundEnough); beyond lie only failing allocations.
constexpr float kMaxLineWidth = 16384;
constexpr int kMaxCircleResolution = 1024;

ofPrimitive primitiveFor(ofPolyRenderMode mode) {
    switch (mode) {
    case OF_MESH_POINTS: return ofPrimitive::points;
    case OF_MESH_WIREFRAME: return ofPrimitive::lines;
    case OF_MESH_FILL: return ofPrimitive::triangles;
    }
    // Reached only by a value outside the enum, which is then filled.
    return ofPrimitive::triangles;
}
} // namespace

const std::shared_ptr<ofGLRenderer>& ofGetCurrentRenderer() {
    // Never destroyed: windows and meshes that go during the program's exit still reach it.
    static const auto* renderer = new std::shared_ptr<ofGLRenderer>(std::make_shared<ofGLRenderer>());
    return *renderer;
}

// The style starts with a resolution but without its points: this fills unitCircle before the
// first outline walks it.
ofGLRenderer::ofGLRenderer() { setCircleResolution(style.circleResolution); }
ofGLRenderer::~ofGLRenderer() = default;

bool ofGLRenderer::attachContext(std::unique_ptr<ofRenderBackend> platformBackend) {
    // The old backend must let go before the next line but one may replace and destroy it.
    detachContext();
    batch.clear();
    // Without a new backend the one from an earlier attach is used again.
    if (platformBackend) contextBackend = std::move(platformBackend);
    if (!contextBackend) {
        ofLog(OF_LOG_ERROR,
              "ofGLRenderer::attachContext: no backend for the context; drawing stays on the null backend");
        return false;
    }
    // Without the program circles would come out as squares: the backend has said why.
    if (!contextBackend->attach(getShaderSources())) return false;
    attached = true;
    backend = contextBackend.get();
    return true;
}

void ofGLRenderer::detachContext() {
    batch.clear();
    waitingClear.reset(); // of a framebuffer that goes with the context
    if (attached) contextBackend->detach();
    attached = false;
    backend = &nullBackend;
}

// The attached context and the presenter stay; only drawing state, counters and handed-in sources
// go.
void ofGLRenderer::resetState() {
    style = ofStyle();
    styleStack.clear();
    matrix = ofMatrix4x4();
    matrixStack.clear();
    background = ofColor(0, 0, 0, 255);
    setCircleResolution(style.circleResolution);
    batch.clear();
    batchState = ofDrawState();
    drawnText.clear();
    waitingClear.reset();
    useBackend(nullptr); // nothing left to flush into it: the batch and the clear are gone
    nullBackend.forget();
    shaderSources.reset();
    submitCount = 0;
}

// Only stored here: attachContext passes them on, so set them before it.
void ofGLRenderer::setShaderSources(const ofShaderSources& sources) { shaderSources = sources; }

ofShaderSources ofGLRenderer::getShaderSources() const {
    if (shaderSources) return *shaderSources;
    return contextBackend ? contextBackend->getToolkitSources() : ofShaderSources();
}

void ofGLRenderer::useBackend(ofRenderBackend* other) {
    // What is batched belongs to the backend it was drawn for, so it goes there before the switch.
    flush();
    backend = other ? other : attached ? contextBackend.get() : static_cast<ofRenderBackend*>(&nullBackend);
}

void ofGLRenderer::beginFrame(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    setupScreen(windowWidth, windowHeight, framebufferWidth, framebufferHeight);
    clear();
}

void ofGLRenderer::setupScreen(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight) {
    // What was drawn goes under the old viewport; a waiting clear may wait on, as it fills the
    // framebuffer whatever the viewport.
    submitBatch();
    matrix = ofMatrix4x4();
    // A push left without its pop ends with the frame; the style and its stack carry over.
    matrixStack.clear();
    backend->setViewport(windowWidth, windowHeight, framebufferWidth, framebufferHeight);
}

void ofGLRenderer::clear() {
    // Shapes not yet submitted would be painted over anyway, so they are dropped.
    batch.clear();
    drawnText.clear();
    if (presenter && presenter->hasWaitingPicture()) {
        // Clearing now would touch the framebuffer while a picture still waits to be shown. The
        // colour is taken now, so a later change of background does not alter this clear.
        waitingClear = background;
        return;
    }
    backend->clear(background);
}

void ofGLRenderer::flush() {
    submitBatch();
    // A submitted batch has already done the clear; this is for a frame that drew nothing and must
    // still come out cleared.
    if (waitingClear) reachFramebuffer();
}

void ofGLRenderer::submitBatch() {
    if (batch.empty()) return;
    submit();
    batch.clear();
}

void ofGLRenderer::finish() {
    flush();
    backend->finish();
}

// Unlike finish(), it submits nothing, for a caller such as ofPresenter::end whose window may be
// gone.
void ofGLRenderer::waitForDevice() { backend->finish(); }

ofFramePixels ofGLRenderer::readPixels() {
    flush();
    // With an empty batch and no waiting clear, flush() has not told the presenter, yet the read
    // needs the framebuffer too.
    reachFramebuffer();
    return backend->readPixels();
}

void ofGLRenderer::setLineWidth(float width) {
    // Written as a negation so that NaN, which fails every comparison, is refused as well. A
    // refused width leaves the old one in force.
    if (!(width > 0)) {
        ofLog(OF_LOG_WARNING, "ofSetLineWidth: line width %f refused, it must be positive", double(width));
        return;
    }
    if (!(width <= kMaxLineWidth)) {
        ofLog(OF_LOG_WARNING, "ofSetLineWidth: line width %f refused, it can be %.0f pixels at most", double(width),
              double(kMaxLineWidth));
        return;
    }
    style.lineWidth = width;
}

void ofGLRenderer::setCircleResolution(int segments) {
    if (segments < 3) {
        ofLog(OF_LOG_WARNING, "ofSetCircleResolution: %d segments refused, a circle needs at least 3", segments);
        return;
    }
    if (segments > kMaxCircleResolution) {
        ofLog(OF_LOG_WARNING, "ofSetCircleResolution: %d segments refused, %d make any circle round", segments,
              kMaxCircleResolution);
        return;
    }
    style.circleResolution = segments;
    if (unitCircle.size() == size_t(segments)) return;
    // Outlines walk this rim, so the trigonometry is paid once per resolution, not per circle.
    unitCircle.resize(size_t(segments));
    // The rim starts at (1, 0) and does not repeat its first point: 4 segments give 4 points, at
    // 0, 90, 180 and 270 degrees.
    for (int i = 0; i < segments; ++i) {
        const double a = 2.0 * M_PI * i / segments;
        unitCircle[size_t(i)] = {float(std::cos(a)), float(std::sin(a))};
    }
}

void ofGLRenderer::pushStyle() { styleStack.push_back(style); }

void ofGLRenderer::popStyle() {
    if (styleStack.empty()) {
        ofLog(OF_LOG_WARNING, "ofPopStyle: no style to pop");
        return;
    }
    const ofStyle saved = styleStack.back();
    styleStack.pop_back();
    style = saved;
    // Assigning the style brings back the number but not the points; without this, outlines would
    // keep the rim of the style just left.
    setCircleResolution(saved.circleResolution);
}

void ofGLRenderer::pushMatrix() { matrixStack.push_back(matrix); }

void ofGLRenderer::popMatrix() {
    if (matrixStack.empty()) {
        ofLog(OF_LOG_WARNING, "ofPopMatrix: no matrix to pop");
        return;
    }
    matrix = matrixStack.back();
    matrixStack.pop_back();
}

// The shift runs along the current axes: with m[0][0] at 2, an x of 5 adds 10 to m[0][3]. Row 3 is
// left out, which holds while it is 0, 0, 0, 1.
void ofGLRenderer::translate(float x, float y, float z) {
    // A translation only moves the last column; no need for a full product.
    for (int i = 0; i < 3; ++i) matrix.m[i][3] += matrix.m[i][0] * x + matrix.m[i][1] * y + matrix.m[i][2] * z;
}

void ofGLRenderer::rotate(float degrees, float x, float y, float z) {
    if (degrees == 0) return;
    matrix = matrix * ofMatrix4x4::rotation(degrees, x, y, z);
}

void ofGLRenderer::prepare(ofPrimitive primitive) {
    const bool lines = primitive == ofPrimitive::lines;
    // Must run before a shape is added, as the batch has one state for all it holds. Line width
    // counts only for lines: going from 1 to 3 between two filled circles keeps one batch, between
    // two lines it submits the first.
    if (!batch.empty() && (batch.getPrimitive() != primitive || batchState.blending != style.blending ||
                           (lines && batchState.lineWidth != style.lineWidth))) {
        flush();
    }
    batch.setPrimitive(primitive);
    batchState.blending = style.blending;
    if (lines) batchState.lineWidth = style.lineWidth;
}

void ofGLRenderer::drawCircle(float x, float y, float radius) {
    if (style.fill) {
        prepare(ofPrimitive::triangles);
        batch.addFilledCircle(matrix, x, y, radius, style.circleResolution, style.color.packed());
    } else {
        prepare(ofPrimitive::lines);
        batch.addCircleOutline(matrix, x, y, radius, unitCircle, style.color.packed());
    }
}

void ofGLRenderer::drawLine(const ofVec3f& a, const ofVec3f& b) {
    prepare(ofPrimitive::lines);
    batch.addLine(matrix, a, b, style.color.packed());
}

void ofGLRenderer::drawMesh(const std::vector<ofVec3f>& vertices, const std::vector<ofIndexType>& indices,
                            ofPolyRenderMode mode) {
    prepare(primitiveFor(mode));
    batch.addMesh(matrix, vertices, indices, style.color.packed());
}

void ofGLRenderer::drawMesh(const ofMeshBuffer& mesh, ofPolyRenderMode mode) {
    // Small meshes are cheaper to join to the batch; a larger one goes to the backend as a draw of
    // its own.
    if (mesh.vertices->size() <= ofBatchedMeshVertices) {
        drawMesh(*mesh.vertices, *mesh.indices, mode);
        return;
    }
    flush(); // what was drawn before the mesh stays under it
    const ofMeshDraw draw{mesh, matrix, style.color, mode, {style.blending, style.lineWidth}};
    // Needed even after the flush, which reaches nothing when the batch is empty and no clear
    // waits.
    reachFramebuffer();
    if (backend->drawMesh(draw)) ++submitCount;
}

void ofGLRenderer::drawString(const std::string& text, float x, float y, float z) {
    prepare(ofPrimitive::triangles);
    ofMatrix4x4 at = matrix;
    // addString places text in x and y only, so the depth goes in through the matrix.
    if (z != 0) at = at * ofMatrix4x4::translation(0, 0, z);
    batch.addString(at, text, x, y, style.color.packed());
    drawnText += text;
    // Keeps separate calls on separate lines: "score" and then "10" are remembered as two lines.
    if (!text.empty() && text.back() != '\n') drawnText += '\n';
}

void ofGLRenderer::releaseMeshBuffers(uint64_t meshId) {
    // A backend a test handed in may have drawn it too; the context's keeps buffers only while attached.
    backend->releaseMesh(meshId);
    if (attached && backend != contextBackend.get()) contextBackend->releaseMesh(meshId);
}

void ofGLRenderer::submit() {
    reachFramebuffer();
    if (backend->submit(batch, batchState)) ++submitCount;
}

void ofGLRenderer::reachFramebuffer() {
    // The presenter hears first: the clear was held back for its waiting picture and would
    // otherwise paint over it.
    if (presenter) presenter->beforeDraw();
    if (waitingClear) {
        backend->clear(*waitingClear);
        waitingClear.reset();
    }
}
