// What a new body would land in: the bodies its outline overlaps, and how full the room is.
#include "PhysicsTestSupport.h"

namespace {

constexpr float kRoomArea = 1280 * 720; // px²

class Landing : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.setGravity(0, -20);
        physics.createBounds(0, 0, 1280, 720);
    }
};

TEST_F(Landing, InFreeSpaceOnlyTheNewOutlineFillsTheRoom) {
    const ofxPhysicsLanding circle = physics.landingForCircle(640, 360, 30);
    const ofxPhysicsLanding box = physics.landingForBox(640, 360, 40, 20);
    for (const ofxPhysicsLanding& l : {circle, box}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.reach, 0);
    }
    EXPECT_NEAR(circle.filled, b2_pi * 30 * 30 / kRoomArea, 1e-6);
    EXPECT_NEAR(box.filled, 40 * 20 / kRoomArea, 1e-6);
}

TEST_F(Landing, AGrazeOfAPixelIsNoOverlap) {
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(physics.getWorld(), 640, 360, 20);
    EXPECT_EQ(physics.landingForCircle(640 + 20 + 10 - 0.5f, 360, 10).bodies, 0); // half a pixel in
    EXPECT_EQ(physics.landingForCircle(640 + 20 + 10 - 2, 360, 10).bodies, 1);    // two pixels in
    EXPECT_EQ(physics.landingForBox(640, 360 - 20 - 4 + 0.5f, 8, 8).bodies, 0);
    EXPECT_EQ(physics.landingForBox(640, 360 - 20 - 4 + 2, 8, 8).bodies, 1);
}

// A column of boxes hanging from the top wall halfway down: a point in it lands in the box there,
// in a pile that reaches half across the room, which the boxes fill by their share.
TEST_F(Landing, InAPileTheOutlineMeetsItsBodiesAndThePileItsReach) {
    std::vector<std::unique_ptr<ofxPhysicsRect>> column;
    for (int i = 0; i < 18; ++i) {
        column.push_back(std::make_unique<ofxPhysicsRect>());
        column.back()->setPhysics(3, 0, 0.5f);
        column.back()->setup(physics.getWorld(), 640, 10 + 20.0f * i, 200, 20);
    }
    step(120);
    const ofxPhysicsLanding l = physics.landingForCircle(640, 190, 4);
    EXPECT_EQ(l.bodies, 1);
    EXPECT_NEAR(l.reach, 0.5, 6 / 720.0); // the free side within a few pixels
    EXPECT_NEAR(l.filled, (18 * 200 * 20 + b2_pi * 4 * 4) / kRoomArea, 1e-4);
}

// Past the walls, as a window grown to full screen reaches, is outside; on a wall line is not.
TEST_F(Landing, ACentrePastTheWallsIsOutsideAndOneOnThemIsNot) {
    EXPECT_FALSE(physics.landingForCircle(640, 360, 10).outside);
    EXPECT_FALSE(physics.landingForCircle(0, 0, 10).outside);
    EXPECT_FALSE(physics.landingForBox(1280, 720, 8, 8).outside);
    EXPECT_TRUE(physics.landingForCircle(1281, 360, 10).outside);
    EXPECT_TRUE(physics.landingForBox(640, -1, 8, 8).outside);
    ofxPhysicsWorld open;
    open.init();
    EXPECT_FALSE(open.landingForCircle(5000, 5000, 10).outside);
}

TEST_F(Landing, WithoutWallsNoRoomIsFull) {
    ofxPhysicsWorld open;
    open.init();
    open.setGravity(0, -20);
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(open.getWorld(), 640, 360, 20);
    const ofxPhysicsLanding l = open.landingForCircle(640, 360, 10);
    EXPECT_EQ(l.bodies, 1);
    EXPECT_EQ(l.filled, 0);
    EXPECT_EQ(l.reach, 0);
}

// Nothing to measure is no room question at all: no world, or an outline Box2D could not take.
TEST(LandingWithoutAnswer, NoWorldOrNoOutlineLandsInNothing) {
    LogCapture quiet{OF_LOG_WARNING};
    ofxPhysicsWorld none;
    EXPECT_EQ(none.landingForCircle(640, 360, 20).bodies, 0);
    ofxPhysicsWorld physics;
    physics.init();
    physics.createBounds(0, 0, 1280, 720);
    for (const ofxPhysicsLanding& l :
         {physics.landingForCircle(kNaN, 0, 20), physics.landingForCircle(0, 0, -1), physics.landingForBox(0, 0, 0, 5),
          physics.landingForBox(0, kInf, 5, 5), physics.landingForBox(0, 0, 5, kNaN)}) {
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.filled, 0);
        EXPECT_EQ(l.reach, 0);
    }
}

// Any circle or polygon in metres lands as its outline: a triangle's tip meets a ball, and the
// triangle fills its own area; a circle lands as the circle form's.
TEST_F(Landing, AnyOutlineLandsAsItsShape) {
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(physics.getWorld(), 640, 360, 20);
    b2PolygonShape triangle; // pointing right, its tip 25 px from its centre
    const b2Vec2 corners[3] = {{-0.5f, -0.5f}, {25 / 30.f, 0}, {-0.5f, 0.5f}};
    triangle.Set(corners, 3);
    const ofxPhysicsLanding tip = physics.landingFor(triangle, 640 - 20 - 25 + 5, 360);
    EXPECT_EQ(tip.bodies, 1);
    EXPECT_NEAR(tip.filled, b2_pi * 20 * 20 / kRoomArea + (25 + 15) * 30 / 2 / kRoomArea, 1e-5);
    b2CircleShape circle;
    circle.m_radius = 10 / 30.f;
    const ofxPhysicsLanding same = physics.landingFor(circle, 640 + 20 + 8, 360);
    EXPECT_EQ(same.bodies, physics.landingForCircle(640 + 20 + 8, 360, 10).bodies);
    EXPECT_EQ(same.filled, physics.landingForCircle(640 + 20 + 8, 360, 10).filled);
}

TEST_F(Landing, AShapeSetupWouldNotMakeLandsInNothing) {
    b2EdgeShape edge;
    edge.SetTwoSided({0, 0}, {1, 0});
    b2PolygonShape empty;
    b2CircleShape nanRadius, offFar;
    nanRadius.m_radius = kNaN;
    offFar.m_radius = 1;
    offFar.m_p.Set(kInf, 0);
    b2PolygonShape flat; // a box of no height
    flat.SetAsBox(1, 0);
    const struct {
        const char* name;
        const b2Shape& shape;
    } cases[] = {{"edge", edge},
                 {"empty polygon", empty},
                 {"NaN radius", nanRadius},
                 {"centre at infinity", offFar},
                 {"flat box", flat}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ofxPhysicsLanding l = physics.landingFor(c.shape, 640, 360);
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.filled, 0);
        EXPECT_EQ(l.reach, 0);
    }
}

// find itself, called straight with a room that landingFor would never pass: one of no area, NaN,
// turned inside out or too large for its area to be a float measures as without walls, and says
// so; the bodies the outline meets are counted all the same. Its filled was inf or NaN.
TEST_F(Landing, FindWithARoomOfNoAreaOrNaNMeasuresAsWithoutWalls) {
    ofxPhysicsCircle ball;
    ball.setPhysics(3, 0, 0.1f);
    ball.setup(physics.getWorld(), 640, 360, 20);
    b2CircleShape circle;
    circle.m_radius = 10 / 30.f;
    const b2Vec2 centre = metres(640 + 20, 360);
    const struct {
        const char* name;
        b2Vec2 low, high;
        bool measured;
    } rooms[] = {
        {"the walls' room", {0, 0}, metres(1280, 720), true},
        {"of no width", {0, 0}, {0, 24}, false},
        {"of no height", {0, 12}, {42, 12}, false},
        {"a point", centre, centre, false},
        {"NaN", {0, 0}, {kNaN, 24}, false},
        {"inside out", {0, 0}, {-42, 24}, false},
        {"to infinity", {0, 0}, {kInf, 24}, false},
        {"of an area beyond a float", {-3e38f, -3e38f}, {3e38f, 3e38f}, false},
    };
    for (const auto& r : rooms) {
        SCOPED_TRACE(r.name);
        log.clear();
        b2AABB room;
        room.lowerBound = r.low;
        room.upperBound = r.high;
        const ofxPhysicsLanding l = ofxPhysicsLanding::find(*physics.getWorld(), circle, centre, &room);
        EXPECT_EQ(l.bodies, 1);
        EXPECT_EQ(log.count("[notice ] ofxPhysicsLanding:: - find: the room ("), r.measured ? 0 : 1) << log.output();
        if (r.measured) {
            EXPECT_NEAR(l.filled, (b2_pi * 20 * 20 + b2_pi * 10 * 10) / kRoomArea, 1e-5);
        } else {
            EXPECT_EQ(l.filled, 0);
            EXPECT_EQ(l.reach, 0);
        }
    }
}

// An outline whose area is not finite has no share of any room to measure.
TEST_F(Landing, FindWithAnOutlineOfNoFiniteAreaLandsInNothing) {
    b2CircleShape nanRadius, huge;
    nanRadius.m_radius = kNaN;
    huge.m_radius = 3e38f;
    for (const b2CircleShape* circle : {&nanRadius, &huge}) {
        log.clear();
        b2AABB room;
        room.lowerBound.SetZero();
        room.upperBound = metres(1280, 720);
        const ofxPhysicsLanding l = ofxPhysicsLanding::find(*physics.getWorld(), *circle, metres(640, 360), &room);
        EXPECT_EQ(l.bodies, 0);
        EXPECT_EQ(l.filled, 0);
        EXPECT_EQ(l.reach, 0);
        EXPECT_EQ(log.output(),
                  "[notice ] ofxPhysicsLanding:: - find: the outline's area is not finite, nothing measured -\n");
    }
}

} // namespace
