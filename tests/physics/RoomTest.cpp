// How full the room inside the walls is: the share its bodies cover, and how far across it the
// pile through a point reaches.
#include "PhysicsTestSupport.h"
#include "ofxPhysicsRoom.h"

namespace {

b2AABB roomOf(float w, float h) {
    b2AABB room;
    room.lowerBound.SetZero();
    room.upperBound = metres(w, h);
    return room;
}

const b2AABB kRoom = roomOf(1280, 720);

// A world with walls along a 1280 x 720 window and gravity towards the top wall, and the shapes
// a test puts in it.
class Room : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        physics.setGravity(0, -20);
        physics.createBounds(0, 0, 1280, 720);
    }

    // Boxes w x h pixels from y to y + n·h, centred on x; density 0 makes them static.
    void column(float x, float y, int n, float w, float h, float density = 3) {
        for (int i = 0; i < n; ++i) {
            boxes.push_back(std::make_unique<ofxPhysicsRect>());
            boxes.back()->setPhysics(density, 0, 0.5f);
            boxes.back()->setup(physics.getWorld(), x, y + h * (i + 0.5f), w, h);
        }
    }
    float reach(float x, float y) { return ofxPhysicsRoom::reach(*physics.getWorld(), kRoom, metres(x, y)); }
    float filled() { return ofxPhysicsRoom::filled(*physics.getWorld(), kRoom); }

    std::vector<std::unique_ptr<ofxPhysicsRect>> boxes;
};

TEST(RoomArea, OfCirclesPolygonsAndTheRoomItself) {
    b2CircleShape circle;
    circle.m_radius = 2;
    b2PolygonShape box, turnedInside, triangle;
    box.SetAsBox(2, 0.5f);
    turnedInside.SetAsBox(-2, 0.5f); // Box2D takes it, its corners clockwise
    const b2Vec2 corners[3] = {{0, 0}, {3, 0}, {0, 2}};
    triangle.Set(corners, 3);
    b2EdgeShape edge;
    edge.SetTwoSided({0, 0}, {1, 0});
    EXPECT_FLOAT_EQ(ofxPhysicsRoom::area(circle), 4 * b2_pi);
    EXPECT_FLOAT_EQ(ofxPhysicsRoom::area(box), 4);
    EXPECT_FLOAT_EQ(ofxPhysicsRoom::area(turnedInside), 4);
    EXPECT_FLOAT_EQ(ofxPhysicsRoom::area(triangle), 3);
    EXPECT_EQ(ofxPhysicsRoom::area(edge), 0);
    EXPECT_FLOAT_EQ(ofxPhysicsRoom::area(roomOf(30, 60)), 2);
}

// Dynamic bodies whose centres lie inside count, each with its whole outline; static ones and
// those outside do not.
TEST_F(Room, FilledIsTheShareItsDynamicBodiesCover) {
    EXPECT_EQ(filled(), 0);
    column(640, 100, 3, 120, 60);    // 3 x 7200 px², inside
    column(200, 100, 1, 120, 60, 0); // static
    column(-100, 100, 1, 120, 60);   // outside the walls
    column(20, 300, 1, 100, 10);     // centre inside, one end outside
    EXPECT_NEAR(filled(), (3 * 7200 + 1000) / (1280.0 * 720), 1e-5);
    EXPECT_EQ(ofxPhysicsRoom::filled(*physics.getWorld(), roomOf(0, 0)), 0); // a room of no size
}

// A column of boxes 200 px wide hanging from the top wall down to y = 360.
TEST_F(Room, APileReachesFromTheWallItRestsAgainstToItsFreeSide) {
    column(640, 0, 18, 200, 20);
    step(60);
    struct Case {
        float x, y, reach;
        const char* where;
    } cases[] = {
        {640, 5, 0.5f, "at the wall"},
        {640, 200, 0.5f, "in the middle"},
        {700, 355, 0.5f, "at its free side"},
        {640, 370, 370 / 720.0f, "in the gap just under it, still of the pile"},
        {640, 420, 0, "in free space under it"},
        {900, 200, 0, "beside it, where nothing hangs from the wall"},
        {640, -10, 0, "outside the walls"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        EXPECT_NEAR(reach(c.x, c.y), c.reach, 4 / 720.0);
    }
}

TEST_F(Room, APileFromWallToWallReachesRightAcross) {
    column(640, 0, 36, 200, 20);
    step(60);
    for (float y : {5.0f, 360.0f, 715.0f}) EXPECT_NEAR(reach(640, y), 1, 4 / 720.0) << y;
}

// A body in flight touches nothing, so a stream on its way up is no pile; nor is a body made
// since the last step, before its contacts are found.
TEST_F(Room, BodiesInFlightAreNoPile) {
    for (float y : {300.0f, 340.0f, 380.0f}) column(640, y, 1, 40, 20); // 20 px apart
    EXPECT_EQ(reach(640, 350), 0) << "made just now";
    step(10);
    EXPECT_EQ(reach(640, boxes[1]->getPosition().y), 0) << "on their way up";
}

// A pile held up by a static shelf is of the pile above it when the gap between them is one a
// pile of boxes could have, not when it is wider.
TEST_F(Room, AGapOfABodysSizeIsStillThePileAWiderOneIsNot) {
    struct Case {
        float shelf; // pixels thick
        bool hangs;
    } cases[] = {{10, true}, {40, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shelf);
        boxes.clear();
        column(640, 0, 10, 200, 20);             // down to 200
        column(640, 200, 1, 240, c.shelf, 0);    // the shelf, static
        column(640, 200 + c.shelf, 10, 200, 20); // hanging from the shelf, down to 400 + shelf
        step(60);
        const float bottom = 400 + c.shelf;
        EXPECT_NEAR(reach(640, 300), c.hangs ? bottom / 720 : 0, 4 / 720.0);
    }
}

TEST_F(Room, GravityDecidesWhichWallAPileRestsAgainst) {
    column(640, 0, 18, 200, 20);
    step(60);
    physics.setGravity(0, 0);
    EXPECT_EQ(reach(640, 200), 0) << "without gravity nothing hangs";
    // Pulled towards the right wall, the column is a pile resting on nothing; a row of boxes
    // against that wall reaches across along x.
    physics.setGravity(20, 0);
    boxes.clear();
    for (int i = 0; i < 32; ++i) column(1280 - 10 - 20.0f * i, 260, 1, 20, 200);
    step(60);
    EXPECT_NEAR(reach(1000, 360), 0.5f, 4 / 1280.0);
}

} // namespace
