// The renderer's drawing logic, without a display: what it puts in the frame's batch and what it
// hands the backend, the null one here, for every kind of draw.
#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

#include "LogCapture.h"
#include "ofBitmapFont.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofMesh.h"
#include "ofNullBackend.h"
#include "ofPath.h"
#include "ofVboMesh.h"

namespace {

ofGLRenderer& renderer() { return *ofGetCurrentRenderer(); }

double distance(const ofDrawVertex& v, double x, double y) { return std::hypot(v.x - x, v.y - y); }

// No window, so no context: the batch is built and goes to the null backend on flush. Every test
// starts from an empty batch, the identity transform and the default style.
class RendererBatch : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(renderer().hasContext()) << "these tests must not draw to a real context";
        reset();
    }
    void TearDown() override { reset(); }

    static const ofDrawList& batch() { return renderer().getDrawList(); }

    static void reset() {
        renderer().beginFrame(1280, 720, 1280, 720);
        ofSetColor(255, 255, 255);
        ofFill();
        ofSetLineWidth(1);
        ofSetCircleResolution(20);
        ofEnableAlphaBlending();
    }
};

TEST_F(RendererBatch, FilledCircleIsOneQuadCutToItsPolygonThroughTheTransform) {
    ofSetCircleResolution(100);
    ofSetColor(10, 20, 30, 40);
    ofTranslate(100, 50);
    ofRotate(30);
    ofCircle(10, 0, 5);

    // Rotated first, then moved: the centre is (10, 0) turned by 30 degrees, plus (100, 50).
    const double cx = 100 + 10 * std::cos(M_PI / 6), cy = 50 + 10 * std::sin(M_PI / 6);
    ASSERT_EQ(batch().getPrimitive(), ofPrimitive::triangles);
    ASSERT_EQ(batch().vertices.size(), 4u);
    ASSERT_EQ(batch().indices.size(), 6u);
    // The corners of the square around the circle, turned with it: each corner's place is the
    // centre plus its circle-frame position, radius 5, rotated by 30 degrees.
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    for (const ofDrawVertex& v : batch().vertices) {
        SCOPED_TRACE(std::to_string(v.u) + "," + std::to_string(v.v));
        EXPECT_EQ(std::fabs(v.u), 1.0f);
        EXPECT_EQ(std::fabs(v.v), 1.0f);
        EXPECT_EQ(v.sides, 100.0f);
        EXPECT_EQ(v.color, ofColor(10, 20, 30, 40).packed());
        EXPECT_NEAR(v.x, cx + 5 * (c * v.u - s * v.v), 1e-3);
        EXPECT_NEAR(v.y, cy + 5 * (s * v.u + c * v.v), 1e-3);
    }
    // Two triangles that share the diagonal and cover the square once.
    std::vector<uint32_t> first(batch().indices.begin(), batch().indices.begin() + 3);
    std::vector<uint32_t> second(batch().indices.begin() + 3, batch().indices.end());
    std::sort(first.begin(), first.end());
    std::sort(second.begin(), second.end());
    std::vector<uint32_t> shared;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(shared));
    EXPECT_EQ(shared.size(), 2u);
}

TEST_F(RendererBatch, CircleOutlineIsAClosedLoopOfSegments) {
    ofSetCircleResolution(100);
    ofNoFill();
    ofTranslate(100, 50);
    ofRotate(30);
    ofCircle(10, 0, 5);

    const double cx = 100 + 10 * std::cos(M_PI / 6), cy = 50 + 10 * std::sin(M_PI / 6);
    ASSERT_EQ(batch().getPrimitive(), ofPrimitive::lines);
    ASSERT_EQ(batch().indices.size(), 200u);
    std::vector<std::pair<float, float>> ends;
    for (size_t s = 0; s < 100; ++s) {
        const ofDrawVertex& a = batch().vertices.at(batch().indices[2 * s]);
        const ofDrawVertex& b = batch().vertices.at(batch().indices[2 * s + 1]);
        EXPECT_NEAR(distance(a, cx, cy), 5, 1e-3);
        EXPECT_NEAR(distance(b, cx, cy), 5, 1e-3);
        EXPECT_NEAR(distance(a, b.x, b.y), 2 * 5 * std::sin(M_PI / 100), 1e-3);
        ends.emplace_back(a.x, a.y);
        ends.emplace_back(b.x, b.y);
    }
    // Closed: each of the hundred points ends exactly two segments.
    std::sort(ends.begin(), ends.end());
    for (size_t i = 0; i < ends.size(); i += 2) {
        EXPECT_EQ(ends[i], ends[i + 1]);
        if (i + 2 < ends.size()) {
            EXPECT_NE(ends[i], ends[i + 2]);
        }
    }
}

TEST_F(RendererBatch, CircleResolutionBelowThreeIsRefusedWithAWarning) {
    for (int bad : {2, 1, 0, -5}) {
        SCOPED_TRACE(bad);
        renderer().clear();
        ofSetCircleResolution(7);
        LogCapture log;
        ofSetCircleResolution(bad);
        EXPECT_EQ(log.count("[warning] ofSetCircleResolution"), 1);
        EXPECT_EQ(renderer().getStyle().circleResolution, 7);
        ofCircle(0, 0, 10);
        EXPECT_EQ(batch().vertices.at(0).sides, 7.0f);
    }
    // Three is the smallest circle there is.
    renderer().clear();
    LogCapture log;
    ofSetCircleResolution(3);
    ofCircle(0, 0, 10);
    EXPECT_EQ(batch().vertices.at(0).sides, 3.0f);
    EXPECT_EQ(log.output() + log.errors(), "");
}

TEST_F(RendererBatch, PopStyleRestoresWhatPushStyleSaved) {
    ofSetColor(200, 0, 0);
    ofNoFill();
    ofSetCircleResolution(7);
    ofSetLineWidth(3);
    ofPushStyle();
    ofSetColor(0, 0, 255);
    ofFill();
    ofSetCircleResolution(40);
    ofSetLineWidth(5);
    ofPushStyle();
    ofSetCircleResolution(12);
    ofPopStyle();
    EXPECT_EQ(renderer().getStyle().circleResolution, 40);
    ofPopStyle();

    const ofStyle& style = renderer().getStyle();
    EXPECT_EQ(style.color, ofColor(200, 0, 0));
    EXPECT_FALSE(style.fill);
    EXPECT_EQ(style.circleResolution, 7);
    EXPECT_EQ(style.lineWidth, 3);
    // What is drawn follows the restored style too, not only what the style reports.
    ofCircle(0, 0, 10);
    EXPECT_EQ(batch().getPrimitive(), ofPrimitive::lines);
    EXPECT_EQ(batch().indices.size(), 7u * 2);
    EXPECT_EQ(batch().vertices.at(0).color, ofColor(200, 0, 0).packed());
}

TEST_F(RendererBatch, PopMatrixRestoresWhatPushMatrixSaved) {
    ofTranslate(10, 20);
    ofPushMatrix();
    ofTranslate(5, 5);
    ofRotate(90);
    ofTranslate(2, 0); // along the turned x axis
    ofPushMatrix();
    ofTranslate(1, 1);
    ofPopMatrix();
    ofLine(0, 0, 1, 0);
    ofPopMatrix();
    EXPECT_EQ(renderer().getMatrix(), ofMatrix4x4::translation(10, 20, 0));
    ofLine(0, 0, 1, 0);

    // The first line turned by 90 degrees and 2 down from (15, 25), the second only moved.
    ASSERT_EQ(batch().vertices.size(), 4u);
    const float expected[4][2] = {{15, 27}, {15, 28}, {10, 20}, {11, 20}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(batch().vertices[i].x, expected[i][0], 1e-5);
        EXPECT_NEAR(batch().vertices[i].y, expected[i][1], 1e-5);
    }
}

TEST_F(RendererBatch, PoppingAnEmptyStackWarnsAndChangesNothing) {
    ofTranslate(3, 4);
    ofSetColor(1, 2, 3);
    LogCapture log;
    ofPopMatrix();
    ofPopStyle();
    EXPECT_EQ(log.count("[warning] ofPopMatrix"), 1);
    EXPECT_EQ(log.count("[warning] ofPopStyle"), 1);
    EXPECT_EQ(renderer().getMatrix(), ofMatrix4x4::translation(3, 4, 0));
    EXPECT_EQ(renderer().getStyle().color, ofColor(1, 2, 3));
}

TEST_F(RendererBatch, MeshDrawFillsEvenWithFillOff) {
    ofMesh plain;
    ofVboMesh buffered;
    for (ofMesh* mesh : std::initializer_list<ofMesh*>{&plain, &buffered}) {
        mesh->addVertex({0, 0});
        mesh->addVertex({10, 0});
        mesh->addVertex({0, 10});
    }
    for (const ofMesh* mesh : {static_cast<const ofMesh*>(&plain), static_cast<const ofMesh*>(&buffered)}) {
        SCOPED_TRACE(mesh == &plain ? "ofMesh" : "ofVboMesh");
        renderer().clear();
        ofNoFill();
        ofPushMatrix();
        ofTranslate(5, 5);
        mesh->draw();
        ofPopMatrix();
        ASSERT_EQ(batch().getPrimitive(), ofPrimitive::triangles);
        ASSERT_EQ(batch().indices.size(), 3u);
        EXPECT_EQ(batch().vertices.at(batch().indices[1]).x, 15);
        EXPECT_EQ(batch().vertices.at(batch().indices[2]).y, 15);
    }
    // Asked for, the wireframe is the triangle's three edges.
    renderer().clear();
    plain.draw(OF_MESH_WIREFRAME);
    EXPECT_EQ(batch().getPrimitive(), ofPrimitive::lines);
    EXPECT_EQ(batch().indices.size(), 6u);
}

TEST_F(RendererBatch, IndexedMeshFromAPathDrawsItsTriangles) {
    ofPath path;
    path.moveTo({-6, -3});
    path.lineTo({6, -3});
    path.lineTo({6, 3});
    path.lineTo({-6, 3});
    path.close();
    ofTranslate(100, 100);
    path.getTessellation().draw();
    ASSERT_EQ(batch().indices.size(), 6u);
    for (uint32_t i : batch().indices) {
        const ofDrawVertex& v = batch().vertices.at(i);
        EXPECT_TRUE((v.x == 94 || v.x == 106) && (v.y == 97 || v.y == 103)) << v.x << ", " << v.y;
    }
}

// The pixel quads of text, as (left, top, right, bottom).
struct Quad {
    float left, top, right, bottom;
};

std::vector<Quad> quadsOf(const ofDrawList& list) {
    std::vector<Quad> quads;
    for (size_t k = 0; k + 3 < list.vertices.size(); k += 4) {
        float l = 1e9f, t = 1e9f, r = -1e9f, b = -1e9f;
        for (size_t i = k; i < k + 4; ++i) {
            l = std::min(l, list.vertices[i].x), r = std::max(r, list.vertices[i].x);
            t = std::min(t, list.vertices[i].y), b = std::max(b, list.vertices[i].y);
        }
        quads.push_back({l, t, r, b});
    }
    return quads;
}

TEST_F(RendererBatch, EveryGlyphStaysInsideItsCell) {
    const float x = 100, baseline = 200;
    for (int c = 33; c < 127; ++c) {
        SCOPED_TRACE(std::string("character ") + char(c));
        renderer().clear();
        ofDrawBitmapString(std::string(1, char(c)), x, baseline);
        ASSERT_EQ(batch().getPrimitive(), ofPrimitive::triangles);
        ASSERT_FALSE(batch().empty()) << "no pixels drawn";
        EXPECT_EQ(batch().indices.size(), batch().vertices.size() / 4 * 6);
        for (const Quad& q : quadsOf(batch())) {
            EXPECT_GE(q.left, x);
            EXPECT_LE(q.right, x + 8);
            EXPECT_GE(q.top, baseline - 11);
            EXPECT_LE(q.bottom, baseline + 3);
            EXPECT_EQ(q.bottom - q.top, 1); // one pixel row
        }
    }
    renderer().clear();
    ofDrawBitmapString(" ", x, baseline);
    EXPECT_TRUE(batch().empty());
}

TEST_F(RendererBatch, GlyphsAreTheRightWayUp) {
    const float baseline = 200;
    ofDrawBitmapString("T", 0, baseline);
    const std::vector<Quad> t = quadsOf(batch());
    ASSERT_FALSE(t.empty());
    const Quad top = *std::min_element(t.begin(), t.end(), [](const Quad& a, const Quad& b) { return a.top < b.top; });
    EXPECT_EQ(top.right - top.left, 7) << "the bar of the T is its top row";
    EXPECT_LT(top.top, baseline - 5);

    renderer().clear();
    ofDrawBitmapString("p", 0, baseline);
    const std::vector<Quad> p = quadsOf(batch());
    ASSERT_FALSE(p.empty());
    const float lowest =
        std::max_element(p.begin(), p.end(), [](const Quad& a, const Quad& b) { return a.bottom < b.bottom; })->bottom;
    EXPECT_GT(lowest, baseline) << "p hangs below the baseline";
}

TEST_F(RendererBatch, TextAdvancesEightPixelsAndNewlinesGoBackDown) {
    // Each character alone where it should end up, against the whole string at once.
    auto draw = [](const std::string& text, float x, float y) {
        renderer().clear();
        ofPushMatrix();
        ofTranslate(30, 40);
        ofDrawBitmapString(text, x, y);
        ofPopMatrix();
        return batch().vertices;
    };
    const float x = 10.5f, y = 20;
    std::vector<ofDrawVertex> expected;
    for (const auto& [text, atX, atY] : std::vector<std::tuple<std::string, float, float>>{
             {"A", x, y}, {"B", x + 8, y}, {"C", x, y + 13.6f}, {"D", x, y + 3 * 13.6f}}) {
        const std::vector<ofDrawVertex> one = draw(text, atX, atY);
        expected.insert(expected.end(), one.begin(), one.end());
    }
    const std::vector<ofDrawVertex> whole = draw("AB\nC\n\nD", x, y);
    ASSERT_EQ(whole.size(), expected.size());
    for (size_t i = 0; i < whole.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(whole[i].x, expected[i].x, 1e-4);
        EXPECT_NEAR(whole[i].y, expected[i].y, 1e-4);
    }
}

// The words a page shows beside the picture: what the picture holds now, each string on lines of
// its own, whatever was flushed meanwhile.
TEST_F(RendererBatch, DrawnTextIsWhatTheFrameDrewSinceTheLastClear) {
    ofDrawBitmapString("gone with the clear", 0, 0);
    renderer().clear();
    EXPECT_EQ(renderer().getDrawnText(), "");
    ofDrawBitmapString("Total Bodies: 3\nFPS: 60.0\n", 20, 30);
    renderer().flush();
    ofDrawBitmapString("hold the mouse", 20, 120);
    ofDrawBitmapString("", 20, 140);
    EXPECT_EQ(renderer().getDrawnText(), "Total Bodies: 3\nFPS: 60.0\nhold the mouse\n");
    renderer().beginFrame(1280, 720, 1280, 720);
    EXPECT_EQ(renderer().getDrawnText(), "");
}
// A polygon within a twentieth of a pixel of its circle is drawn as the circle, by the radius alone;
// one further from it keeps its sides, and so does the whole batch it is in.
TEST_F(RendererBatch, CirclesAsRoundAsTheirPolygonsAreCutByTheirRadius) {
    const struct {
        int sides;
        float radius;
        bool exact;
    } cases[] = {
        {100, 4, false}, {100, 100, false}, {100, 102, true}, {200, 400, false},
        {20, 1, false},  {20, 10, true},    {4, 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.sides) + " sides, radius " + std::to_string(c.radius));
        renderer().clear();
        ofSetCircleResolution(c.sides);
        ofCircle(640, 360, c.radius);
        EXPECT_EQ(batch().hasExactCircles(), c.exact);
        ofSetCircleResolution(100);
        ofCircle(100, 100, 10); // round, and the batch keeps what it needs
        EXPECT_EQ(batch().hasExactCircles(), c.exact);
    }
    renderer().clear();
    EXPECT_FALSE(batch().hasExactCircles());
}

// Where lines can be no wider than a pixel (WebGL), each segment is drawn as a quad of the line's
// width with square ends, covering the pixels at both ends as a line does; dots of no length go.
TEST_F(RendererBatch, LinesWidenIntoQuadsWithSquareEnds) {
    ofSetLineWidth(4);
    ofSetColor(1, 2, 3);
    ofLine(10, 20, 110, 20);
    ofLine(50, 50, 50, 50);
    ofLine(0, 0, 0, 10);
    ofDrawList quads;
    batch().widenLines(renderer().getStyle().lineWidth, quads);
    EXPECT_EQ(quads.getPrimitive(), ofPrimitive::triangles);
    ASSERT_EQ(quads.vertices.size(), 8u);
    ASSERT_EQ(quads.indices.size(), 12u);
    const auto box = [&](size_t first) {
        Quad q{1e9f, 1e9f, -1e9f, -1e9f};
        for (size_t i = first; i < first + 4; ++i) {
            q.left = std::min(q.left, quads.vertices[i].x), q.right = std::max(q.right, quads.vertices[i].x);
            q.top = std::min(q.top, quads.vertices[i].y), q.bottom = std::max(q.bottom, quads.vertices[i].y);
            EXPECT_EQ(quads.vertices[i].color, ofColor(1, 2, 3).packed());
        }
        return q;
    };
    const Quad across = box(0), down = box(4);
    EXPECT_FLOAT_EQ(across.left, 8);
    EXPECT_FLOAT_EQ(across.right, 112);
    EXPECT_FLOAT_EQ(across.top, 18);
    EXPECT_FLOAT_EQ(across.bottom, 22);
    EXPECT_FLOAT_EQ(down.left, -2);
    EXPECT_FLOAT_EQ(down.right, 2);
    EXPECT_FLOAT_EQ(down.top, -2);
    EXPECT_FLOAT_EQ(down.bottom, 12);
    EXPECT_FALSE(quads.hasExactCircles());
}

struct FlushCase {
    const char* name;
    std::function<void()> first;
    std::function<void()> between;
    std::function<void()> second;
    size_t indices; // left in the batch after the second draw
    ofPrimitive primitive;
};

// A filled circle is 6 indices, an outline at resolution 20 is 40, a line 2.
TEST_F(RendererBatch, ChangesThatNeedAnotherDrawStartANewBatch) {
    auto filled = [] { ofCircle(50, 50, 10); };
    auto line = [] { ofLine(0, 0, 10, 10); };
    auto nothing = [] {};
    const FlushCase cases[] = {
        {"same primitive keeps batching", filled, nothing, filled, 12, ofPrimitive::triangles},
        {"lines keep batching", line, nothing, line, 4, ofPrimitive::lines},
        {"outline after filled", filled, ofNoFill, filled, 40, ofPrimitive::lines},
        {"filled after line", line, nothing, filled, 6, ofPrimitive::triangles},
        {"text after line", line, nothing, [] { ofDrawBitmapString("-", 0, 0); }, 6, ofPrimitive::triangles},
        {"colour change keeps batching", filled, [] { ofSetColor(255, 0, 0); }, filled, 12, ofPrimitive::triangles},
        {"line width between lines", line, [] { ofSetLineWidth(4); }, line, 2, ofPrimitive::lines},
        {"line width between triangles keeps batching", filled, [] { ofSetLineWidth(4); }, filled, 12,
         ofPrimitive::triangles},
        {"blending off", filled, ofDisableAlphaBlending, filled, 6, ofPrimitive::triangles},
        {"background clears", filled, [] { ofBackground(0); }, line, 2, ofPrimitive::lines},
    };
    for (const FlushCase& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        const int submits = renderer().getSubmitCount();
        c.first();
        c.between();
        c.second();
        EXPECT_EQ(batch().indices.size(), c.indices);
        EXPECT_EQ(batch().getPrimitive(), c.primitive);
        // Every index still names a vertex of the batch that is left.
        for (uint32_t i : batch().indices) ASSERT_LT(i, batch().vertices.size());
        // Without a context nothing reaches GL.
        EXPECT_EQ(renderer().getSubmitCount(), submits);
    }
    renderer().flush();
    EXPECT_TRUE(batch().empty());
}
// What a test process relies on before each test: nothing of the test before it is left.
TEST_F(RendererBatch, ResetStateLeavesNothingOfWhatWasDrawnOrSet) {
    ofNullBackend other;
    renderer().useBackend(&other);
    renderer().setBackgroundColor({1, 2, 3});
    ofSetColor(9, 9, 9);
    ofNoFill();
    ofSetCircleResolution(7);
    ofPushStyle();
    ofPushMatrix();
    ofTranslate(5, 5);
    ofCircle(0, 0, 1);
    renderer().resetState();

    EXPECT_EQ(renderer().getBackgroundColor(), ofColor(0, 0, 0, 255));
    EXPECT_EQ(renderer().getStyle().color, ofColor(255, 255, 255));
    EXPECT_TRUE(renderer().getStyle().fill);
    EXPECT_EQ(renderer().getStyle().circleResolution, 20);
    EXPECT_EQ(renderer().getMatrix(), ofMatrix4x4());
    EXPECT_TRUE(batch().empty());
    EXPECT_EQ(renderer().getSubmitCount(), 0);
    LogCapture log;
    ofPopStyle();
    ofPopMatrix();
    EXPECT_EQ(log.count("[warning]"), 2) << "no stacks left: " << log.output();
    renderer().flush();
    ofCircle(0, 0, 1);
    renderer().flush();
    EXPECT_TRUE(other.submits.empty()) << "its own backend again, not the one the test handed it";
}

// What reaches the backend, read from a null backend of the test's own.
class RendererBackend : public RendererBatch {
  protected:
    void SetUp() override {
        RendererBatch::SetUp();
        renderer().useBackend(&recorder);
    }
    void TearDown() override {
        renderer().useBackend(nullptr);
        RendererBatch::TearDown();
    }

    ofNullBackend recorder;
};

TEST_F(RendererBackend, AFrameReachesTheBackendAsViewportClearBatchesAndReadBack) {
    renderer().setBackgroundColor({1, 2, 3});
    renderer().beginFrame(1280, 720, 2560, 1440);
    EXPECT_EQ(recorder.viewport.framebufferWidth, 2560);
    EXPECT_EQ(recorder.viewport.windowHeight, 720);
    ASSERT_EQ(recorder.clears.size(), 1u);
    EXPECT_EQ(recorder.clears[0], ofColor(1, 2, 3));

    ofCircle(10, 10, 5);
    ofCircle(20, 10, 5);
    ofSetLineWidth(3);
    ofDisableAlphaBlending();
    ofLine(0, 0, 5, 5);
    EXPECT_EQ(recorder.submits.size(), 1u) << "the line flushed the two circles";
    const ofFramePixels pixels = renderer().readPixels();
    EXPECT_EQ(pixels.width, 0) << "the null backend has nothing to read";
    EXPECT_EQ(recorder.readBacks, 1);
    renderer().finish();
    EXPECT_EQ(recorder.finishes, 1);

    ASSERT_EQ(recorder.submits.size(), 2u) << "the read-back flushed the line";
    const ofNullBackend::Submit& circles = recorder.submits[0];
    EXPECT_EQ(circles.primitive, ofPrimitive::triangles);
    EXPECT_EQ(circles.vertices, 8u);
    EXPECT_EQ(circles.indices, 12u);
    EXPECT_TRUE(circles.state.blending);
    const ofNullBackend::Submit& line = recorder.submits[1];
    EXPECT_EQ(line.primitive, ofPrimitive::lines);
    EXPECT_EQ(line.indices, 2u);
    EXPECT_FALSE(line.state.blending);
    EXPECT_EQ(line.state.lineWidth, 3);
    EXPECT_EQ(renderer().getSubmitCount(), 0) << "nothing reached a context";
}

// A mesh too big for the batch goes to the backend on its own, after what was drawn before it, with
// the transform and colour it was drawn under; its buffers go when it does. Small ones are batched.
TEST_F(RendererBackend, ABigBufferedMeshIsDrawnByTheBackendAndReleasedWithTheMesh) {
    uint64_t bigId = 0;
    {
        ofVboMesh big, small;
        for (int i = 0; i < 99; ++i) big.addVertex({float(i), float(i % 3)});
        for (int i = 0; i < 3; ++i) small.addVertex({float(i), 1});
        ofSetColor(9, 8, 7);
        ofCircle(0, 0, 1);
        ofTranslate(100, 50);
        big.draw();
        small.draw();
        ASSERT_EQ(recorder.submits.size(), 1u) << "the circle went first";
        ASSERT_EQ(recorder.meshDraws.size(), 1u);
        const ofNullBackend::MeshDraw& drawn = recorder.meshDraws[0];
        EXPECT_EQ(drawn.vertices, 99u);
        EXPECT_EQ(drawn.mode, OF_MESH_FILL);
        EXPECT_EQ(drawn.color, ofColor(9, 8, 7));
        EXPECT_EQ(drawn.matrix, ofMatrix4x4::translation(100, 50, 0));
        EXPECT_EQ(batch().indices.size(), 3u) << "the small mesh is in the batch";
        EXPECT_FALSE(big.hasBuffers()) << "the null backend keeps none";
        bigId = drawn.meshId;
        recorder.releasedMeshes.clear();
    }
    EXPECT_NE(std::find(recorder.releasedMeshes.begin(), recorder.releasedMeshes.end(), bigId),
              recorder.releasedMeshes.end());
}

} // namespace
