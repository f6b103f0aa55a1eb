#include <cmath>
#include <gtest/gtest.h>

#include "AppHarness.h"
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
        renderer.setupScreen(1280, 720, 1280, 720);
        renderer.clear();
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
    EXPECT_EQ(mesh.uploadCount, 1);
    EXPECT_NE(mesh.vertexBuffer, 0u);

    mesh.addVertex(ofVec3f(0, 0, 0)); // a change: the next draw fills the buffer again
    drawFrame();
    EXPECT_EQ(mesh.uploadCount, 2);
}
} // namespace
