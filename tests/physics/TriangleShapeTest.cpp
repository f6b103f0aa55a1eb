// The addon README's worked shape (addons/ofxPhysics/examples/triangle): a shape added on the
// shape base falls, comes to rest on a wall and draws where its body is, and refuses what Box2D
// would abort on or turn into another shape.
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "PhysicsTestSupport.h"
#include "ofxPhysicsTriangle.h"

namespace {

using TriangleShape = PhysicsTest;

// The body's corners in window pixels, as Box2D holds them.
std::vector<b2Vec2> cornersOf(const ofxPhysicsTriangle& triangle) {
    const b2Fixture* fixture = triangle.body->GetFixtureList();
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    std::vector<b2Vec2> corners;
    for (int i = 0; i < polygon->m_count; ++i) {
        corners.push_back(kPixelsPerMetre * b2Mul(triangle.body->GetTransform(), polygon->m_vertices[i]));
    }
    return corners;
}

// What draw put in the batch is one filled triangle on the body's corners, in any order.
void expectDrawnOnItsBody(ofxPhysicsTriangle& triangle) {
    const std::vector<b2Vec2> corners = cornersOf(triangle);
    ASSERT_EQ(corners.size(), 3u);
    const ofDrawList& batch = freshBatch();
    ofNoFill(); // a triangle fills whatever the mode, as a box does
    triangle.draw();
    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::triangles);
    ASSERT_EQ(batch.indices.size(), 3u);
    for (const b2Vec2& corner : corners) {
        int matches = 0;
        for (uint32_t index : batch.indices) matches += (vertexAt(batch, index) - corner).Length() < 1e-2f;
        EXPECT_EQ(matches, 1) << "corner (" << corner.x << ", " << corner.y << ")";
    }
}

TEST_F(TriangleShape, FallsComesToRestOnTheBottomWallAndIsDrawnWhereItLies) {
    physics.setGravity(0, 10);
    physics.createBounds(0, 0, 1280, 720);
    ofxPhysicsTriangle wedge;
    wedge.setPhysics(1, 0, 0.3);
    wedge.setup(physics.getWorld(), {600, 100}, {680, 100}, {640, 40}); // its long side down
    ASSERT_TRUE(wedge.isBody());
    EXPECT_NEAR(wedge.getPosition().x, 640, 1e-3f);
    EXPECT_NEAR(wedge.getPosition().y, 80, 1e-3f);
    expectDrawnOnItsBody(wedge);

    for (int frame = 0; frame < 600 && !wedge.isSleeping(); ++frame) physics.update();
    ASSERT_TRUE(wedge.isSleeping()) << "still moving after 10 s at " << wedge.getPosition();
    // On its long side, on the wall: two corners on the line y = 720, within Box2D's slop.
    int onTheWall = 0;
    for (const b2Vec2& corner : cornersOf(wedge)) {
        EXPECT_LE(corner.y, 720.5f);
        onTheWall += corner.y > 719;
    }
    EXPECT_EQ(onTheWall, 2);
    EXPECT_NEAR(wedge.getPosition().x, 640, 1);
    EXPECT_NEAR(wedge.getRotation(), 0, 0.5f);
    expectDrawnOnItsBody(wedge);
}

TEST_F(TriangleShape, IsDrawnTurnedAndMovedWithItsBody) {
    ofxPhysicsTriangle wedge;
    wedge.setPhysics(1, 0, 0);
    wedge.setup(physics.getWorld(), {0, 0}, {90, 0}, {0, 30}); // its centre of mass at (30, 10)
    wedge.body->SetTransform(metres(400, 300), 2.0f);
    EXPECT_NEAR(wedge.getPosition().x, 400, 1e-3f);
    EXPECT_NEAR(wedge.getRotation(), 114.59f, 1e-2f);
    expectDrawnOnItsBody(wedge);
}

struct Corners {
    const char* name;
    ofVec2f a, b, c;
};

// Corners in either turning, and as small as Box2D keeps them, make a triangle centred on their mean.
TEST_F(TriangleShape, TakesCornersInEitherOrderAndDownToTheSmallestBox2DKeeps) {
    const Corners cases[] = {
        {"clockwise on screen", {100, 100}, {130, 100}, {100, 130}},
        {"anticlockwise on screen", {100, 100}, {100, 130}, {130, 100}},
        {"sides of 0.2 px", {100, 100}, {100.2f, 100}, {100, 100.2f}},
        {"far out, 1.2 million px from the origin", {1.2e6f, 1.2e6f}, {1.2e6f + 60, 1.2e6f}, {1.2e6f, 1.2e6f + 60}},
    };
    for (const Corners& corners : cases) {
        SCOPED_TRACE(corners.name);
        ofxPhysicsTriangle triangle;
        triangle.setPhysics(1, 0, 0);
        triangle.setup(physics.getWorld(), corners.a, corners.b, corners.c);
        ASSERT_TRUE(triangle.isBody()) << log.output();
        EXPECT_EQ(cornersOf(triangle).size(), 3u);
        const ofVec2f mean = (corners.a + corners.b + corners.c) / 3;
        EXPECT_NEAR(triangle.getPosition().x, mean.x, 1e-3f * std::max(1.0f, std::abs(mean.x)));
        EXPECT_NEAR(triangle.getPosition().y, mean.y, 1e-3f * std::max(1.0f, std::abs(mean.y)));
        EXPECT_EQ(log.output(), "");
    }
}

// What Box2D would abort on, or quietly turn into a 2 m box, is refused with a notice, and a
// triangle that had a body keeps it.
TEST_F(TriangleShape, RefusesCornersBox2DCannotHoldAndKeepsItsBody) {
    struct Refused {
        Corners corners;
        float density;
        const char* notice;
    };
    const char* const corners = "ofxPhysicsTriangle :: setup : - corners must be finite and at most";
    const Refused cases[] = {
        {{"a corner not a number", {kNaN, 0}, {30, 0}, {0, 30}}, 1, corners},
        {{"a corner at infinity", {0, 0}, {kInf, 0}, {0, 30}}, 1, corners},
        {{"corners in a line", {0, 0}, {30, 30}, {60, 60}}, 1, corners},
        {{"two corners 0.1 px apart", {0, 0}, {0.1f, 0}, {0, 300}}, 1, corners},
        {{"corners 2 million px apart", {0, 0}, {2e6f, 0}, {0, 30}}, 1, corners},
        {{"its centre 1.3 million px out", {1.3e6f, 0}, {1.3e6f + 30, 0}, {1.3e6f, 30}},
         1,
         "ofxPhysicsTriangle :: setup : - position must be finite and within"},
        {{"a negative density", {0, 0}, {30, 0}, {0, 30}},
         -1,
         "ofxPhysicsTriangle :: setup : - density must be 0 or above 0"},
    };
    for (const Refused& refused : cases) {
        SCOPED_TRACE(refused.corners.name);
        ofxPhysicsTriangle triangle;
        triangle.setPhysics(1, 0, 0);
        triangle.setup(physics.getWorld(), {200, 200}, {230, 200}, {200, 230});
        ASSERT_TRUE(triangle.isBody());
        b2Body* const first = triangle.body;
        const int bodies = physics.getBodyCount();
        log.clear();

        triangle.setDensity(refused.density);
        triangle.setup(physics.getWorld(), refused.corners.a, refused.corners.b, refused.corners.c);
        EXPECT_EQ(log.count(refused.notice), 1) << log.output();
        EXPECT_EQ(triangle.body, first);
        EXPECT_EQ(physics.getBodyCount(), bodies);
        EXPECT_EQ(triangle.mesh.getNumVertices(), 3u);
    }
    ofxPhysicsTriangle alone;
    alone.setup(nullptr, {0, 0}, {30, 0}, {0, 30});
    EXPECT_FALSE(alone.isBody());
    EXPECT_EQ(log.count("[notice ] ofxPhysicsTriangle :: setup : - must have a valid world -\n"), 1);
}

} // namespace
