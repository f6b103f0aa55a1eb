// The shapes' drawing without a display: what a circle and a box put in the renderer's batch.
#include <cmath>
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "PhysicsTestSupport.h"

namespace {

// Circles and boxes drawn into the renderer's batch, which a test reads before it is flushed.
using ShapeDrawBatch = PhysicsTest;

// Drawing leaves the transform as it found it, or every later shape lands in the wrong place.
void expectIdentityMatrix() {
    const ofMatrix4x4 identity;
    const ofMatrix4x4& m = ofGetCurrentRenderer()->getMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_EQ(m.m[r][c], identity.m[r][c]) << r << "," << c;
    }
}

TEST_F(ShapeDrawBatch, CircleDrawsAFilledDiscWhereTheBodyIs) {
    ofxPhysicsCircle ball;
    ball.setPhysics(1, 0, 0);
    ball.setup(physics.getWorld(), 640, 360, 30);
    ball.body->SetTransform(ball.body->GetPosition(), 0.7f); // turning it changes nothing visible

    const ofDrawList& batch = freshBatch();
    ofSetColor(10, 200, 30);
    ball.draw();

    // One quad around the disc, cut to the polygon of the current resolution when it is drawn.
    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::triangles);
    ASSERT_EQ(batch.vertices.size(), 4u);
    ASSERT_EQ(batch.indices.size(), 6u);
    b2Vec2 centre(0, 0);
    for (size_t i = 0; i < 4; ++i) centre += 0.25f * vertexAt(batch, uint32_t(i));
    EXPECT_NEAR(centre.x, 640, 1e-3f);
    EXPECT_NEAR(centre.y, 360, 1e-3f);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR((vertexAt(batch, uint32_t(i)) - b2Vec2(640, 360)).Length(), 30 * std::sqrt(2.0f), 1e-3f);
    }
    for (const ofDrawVertex& v : batch.vertices) {
        EXPECT_EQ(v.color, ofColor(10, 200, 30).packed());
        EXPECT_EQ(v.sides, float(ofGetCurrentRenderer()->getStyle().circleResolution));
    }
    expectIdentityMatrix();
}

TEST_F(ShapeDrawBatch, CircleFollowsTheBodyAndTheFillMode) {
    ofxPhysicsCircle ball;
    ball.setPhysics(1, 0, 0);
    ball.setup(physics.getWorld(), 640, 360, 30);
    ball.setPosition(100, 200);

    const ofDrawList& batch = freshBatch();
    ofNoFill();
    ball.draw();
    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::lines);
    ASSERT_FALSE(batch.vertices.empty());
    for (size_t i = 0; i < batch.vertices.size(); ++i) {
        EXPECT_NEAR((vertexAt(batch, uint32_t(i)) - b2Vec2(100, 200)).Length(), 30, 1e-3f);
    }
    expectIdentityMatrix();
}

// Two shapes in a row: each lands at its own place, not offset by the one before.
TEST_F(ShapeDrawBatch, ShapesDrawnInARowDoNotShiftEachOther) {
    ofxPhysicsRect box;
    box.setup(physics.getWorld(), 200, 100, 20, 20);
    ofxPhysicsCircle ball;
    ball.setup(physics.getWorld(), 500, 400, 10);

    const ofDrawList& batch = freshBatch();
    box.draw();
    const size_t boxVertices = batch.vertices.size();
    ball.draw();
    ASSERT_EQ(batch.vertices.size(), boxVertices + 4);
    b2Vec2 centre(0, 0);
    for (size_t i = 0; i < 4; ++i) centre += 0.25f * vertexAt(batch, uint32_t(boxVertices + i));
    EXPECT_NEAR(centre.x, 500, 1e-3f);
    EXPECT_NEAR(centre.y, 400, 1e-3f);
}

class BoxDrawBatch : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        box.setPhysics(1, 0, 0);
        box.setup(physics.getWorld(), 300, 200, 120, 60);
        box.body->SetTransform(box.body->GetPosition(), 0.5f);
    }

    // The body's corners in pixels, as Box2D places them.
    std::set<std::pair<long, long>> bodyCorners() {
        const auto* polygon = static_cast<const b2PolygonShape*>(box.body->GetFixtureList()->GetShape());
        std::set<std::pair<long, long>> corners;
        for (int i = 0; i < polygon->m_count; ++i)
            corners.insert(rounded(kPixelsPerMetre * box.body->GetWorldPoint(polygon->m_vertices[i])));
        return corners;
    }

    // To a hundredth of a pixel, so that the same corner compares equal.
    static std::pair<long, long> rounded(b2Vec2 p) { return {std::lround(p.x * 100), std::lround(p.y * 100)}; }

    ofxPhysicsRect box;
};

TEST_F(BoxDrawBatch, TwoTrianglesOnTheTurnedBodyCorners) {
    const ofDrawList& batch = freshBatch();
    box.draw();

    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::triangles);
    ASSERT_EQ(batch.indices.size(), 6u);
    std::set<std::pair<long, long>> drawn;
    for (uint32_t index : batch.indices) drawn.insert(rounded(vertexAt(batch, index)));
    EXPECT_EQ(drawn, bodyCorners());
    expectIdentityMatrix();
}

TEST_F(BoxDrawBatch, StaysFilledWhenFillIsOff) {
    const ofDrawList& batch = freshBatch();
    ofNoFill();
    ofSetColor(1, 2, 3);
    box.draw();
    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::triangles);
    EXPECT_EQ(batch.indices.size(), 6u);
    for (const ofDrawVertex& v : batch.vertices) EXPECT_EQ(v.color, ofColor(1, 2, 3).packed());
}
} // namespace
