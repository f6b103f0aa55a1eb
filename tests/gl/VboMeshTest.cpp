#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>
#include <vector>

#include "AppDriver.h"
#include "ofGraphics.h"
#include "ofPath.h"
#include "ofVboMesh.h"

namespace {
// A mesh too big to batch is drawn from its own buffer, filled once and reused every frame, and
// filled again only after the mesh has changed.
TEST(VboMesh, ABigMeshIsUploadedOnceAndDrawnFromItsBuffer) {
    testWindow();
    ofPath path; // a 200-gon: far more vertices than the renderer batches
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * M_PI * i / 200;
        const ofPoint p(float(640 + 100 * std::cos(a)), float(360 + 100 * std::sin(a)));
        if (i == 0) {
            path.moveTo(p);
        } else {
            path.lineTo(p);
        }
    }
    path.close();
    ofVboMesh mesh;
    mesh = path.getTessellation();
    mesh.setUsage(OF_GL_STATIC_DRAW);
    ASSERT_GT(mesh.getNumVertices(), 64u);

    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    auto drawFrame = [&] {
        renderer.beginFrame(1280, 720, 1280, 720);
        ofNoFill();
        ofSetColor(0, 0, 255);
        mesh.draw();
        return renderer.readPixels();
    };
    for (int frame = 0; frame < 3; ++frame) {
        const ofFramePixels pixels = drawFrame();
        EXPECT_EQ(pixels.at(640, 360), ofColor(0, 0, 255)) << "filled, whatever the fill mode";
        EXPECT_EQ(pixels.at(640 + 98, 360), ofColor(0, 0, 255));
        EXPECT_EQ(pixels.at(640 + 103, 360), ofColor(0, 0, 0));
    }
    EXPECT_EQ(mesh.getUploadCount(), 1);
    EXPECT_TRUE(mesh.hasBuffers());

    mesh.addVertex(ofVec3f(0, 0, 0)); // a change: the next draw fills the buffer again
    drawFrame();
    EXPECT_EQ(mesh.getUploadCount(), 2);
}

// The pixels a frame lit, as sorted (x, y) pairs.
std::vector<std::pair<int, int>> litPixels(const ofFramePixels& pixels) {
    std::vector<std::pair<int, int>> lit;
    for (int y = 0; y < pixels.height; ++y) {
        for (int x = 0; x < pixels.width; ++x) {
            if (pixels.at(x, y) != ofColor(0, 0, 0)) lit.emplace_back(x, y);
        }
    }
    std::sort(lit.begin(), lit.end());
    return lit;
}

// Whether a mesh is batched or drawn from its buffers is the renderer's business: every render
// mode lights the same pixels either way. The mesh has more vertices than the batch takes, on whole
// pixels, and its triangles use only some of them, which is where "points" could mean two things.
TEST(VboMesh, EveryRenderModeDrawsTheSamePixelsFromTheBatchAndFromBuffers) {
    testWindow();
    ofMesh plain;
    ofVboMesh buffered;
    for (ofMesh* mesh : std::initializer_list<ofMesh*>{&plain, &buffered}) {
        for (int i = 0; i < 100; ++i) mesh->addVertex(ofVec3f(float(100 + 9 * (i % 10)), float(100 + 9 * (i / 10)), 0));
        for (int row = 0; row < 3; ++row) { // two triangles per square of the first three rows
            for (int col = 0; col < 9; ++col) {
                const ofIndexType a = ofIndexType(row * 10 + col), b = a + 1, c = a + 10, d = a + 11;
                for (ofIndexType i : {a, b, d, a, d, c}) mesh->addIndex(i);
            }
        }
        mesh->addIndex(0); // a triangle left unfinished is not drawn
    }
    ASSERT_GT(buffered.getNumVertices(), ofVboMesh::kBatchedVertices);

    ofGLRenderer& renderer = *ofGetCurrentRenderer();
    renderer.setBackgroundColor({0, 0, 0});
    auto drawn = [&](const ofMesh& mesh, ofPolyRenderMode mode) {
        renderer.beginFrame(1280, 720, 1280, 720);
        ofTranslate(20, 10);
        ofSetColor(255, 255, 255);
        mesh.draw(mode);
        return litPixels(renderer.readPixels());
    };
    // GL ends an outlined triangle's edges by its own rule, not by the rule for lines: a corner
    // pixel may be lit in one path and not in the other.
    const struct {
        const char* name;
        ofPolyRenderMode mode;
        size_t pixelsThatMayDiffer;
    } modes[] = {{"points", OF_MESH_POINTS, 0}, {"wireframe", OF_MESH_WIREFRAME, 4}, {"fill", OF_MESH_FILL, 0}};
    for (const auto& m : modes) {
        SCOPED_TRACE(m.name);
        const auto fromBatch = drawn(plain, m.mode);
        const auto fromBuffers = drawn(buffered, m.mode);
        ASSERT_FALSE(fromBatch.empty());
        std::vector<std::pair<int, int>> differ;
        std::set_symmetric_difference(fromBatch.begin(), fromBatch.end(), fromBuffers.begin(), fromBuffers.end(),
                                      std::back_inserter(differ));
        EXPECT_LE(differ.size(), m.pixelsThatMayDiffer) << differ.size() << " of " << fromBatch.size() << " pixels";
    }
    EXPECT_EQ(buffered.getUploadCount(), 1) << "drawn from its buffers, filled once";

    // Points are the vertices, each once on the pixel it names, whether a triangle uses it or not.
    const auto points = drawn(buffered, OF_MESH_POINTS);
    ASSERT_EQ(points.size(), 100u);
    EXPECT_EQ(points.front(), std::make_pair(120, 110));
    EXPECT_EQ(points.back(), std::make_pair(120 + 81, 110 + 81));
}
} // namespace
