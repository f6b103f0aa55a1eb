#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "ofEvents.h"
#include "ofUtils.h"

namespace {

// Compared whole, newline included, so a changed wording or an extra line fails the test.
const std::string kNeedWorld = "[warning] ofxPhysicsWorld:: - Need a world, call init first! -\n";

// ---- Before init ---------------------------------------------------------------------------

struct NoWorldCase {
    const char* name;
    std::function<void(ofxPhysicsWorld&)> call;
    bool warns;
};

// Each operation gets a world object of its own on which init was never called, and runs twice.
// The warning comes once per call, not once per object, so two calls must leave two copies of it.
TEST(PhysicsWorldWithoutInit, EveryOperationNeedingAWorldWarnsOnceAndChangesNothing) {
    const NoWorldCase cases[] = {
        {"setGravity", [](ofxPhysicsWorld& w) { w.setGravity(0, -20); }, true},
        {"wakeupShapes", [](ofxPhysicsWorld& w) { w.wakeupShapes(); }, true},
        {"createBounds", [](ofxPhysicsWorld& w) { w.createBounds(0, 0, 1280, 720); }, true},
        {"update", [](ofxPhysicsWorld& w) { w.update(); }, true},
        {"grabShapeDown", [](ofxPhysicsWorld& w) { w.grabShapeDown(640, 360, 0); }, true},
        // Without a joint there is nothing to release or move, so these return before the check.
        {"grabShapeUp", [](ofxPhysicsWorld& w) { w.grabShapeUp(640, 360, 0); }, false},
        {"grabShapeDragged", [](ofxPhysicsWorld& w) { w.grabShapeDragged(640, 360, 0); }, false},
        {"drawGround", [](ofxPhysicsWorld& w) { w.drawGround(); }, false},
    };
    for (const NoWorldCase& c : cases) {
        SCOPED_TRACE(c.name);
        ofxPhysicsWorld physics;
        // A reference to the live list, taken before the calls, so whatever they draw shows up in
        // it afterwards.
        const ofDrawList& batch = freshBatch();
        LogCapture log;

        c.call(physics);
        c.call(physics);

        EXPECT_EQ(log.output() + log.errors(), c.warns ? kNeedWorld + kNeedWorld : "");
        EXPECT_EQ(physics.getWorld(), nullptr);
        EXPECT_EQ(physics.getBodyCount(), 0);
        EXPECT_EQ(physics.getJointCount(), 0);
        // The public pointers must stay null as well, since other code tells from them whether
        // there are walls or a grabbed shape.
        EXPECT_EQ(physics.groundBody, nullptr);
        EXPECT_EQ(physics.grabAnchor, nullptr);
        EXPECT_EQ(physics.grabJoint, nullptr);
        EXPECT_TRUE(batch.empty());
    }
}

// init starts from its Defaults, whatever was set before it: the world's gravity and sleeping too.
TEST(PhysicsWorldWithoutInit, SettingsSetBeforeInitAreReplacedByInit) {
    LogCapture log;
    ofxPhysicsWorld physics;
    physics.setFPS(60);
    physics.gravity = ofVec3f(3, -20, 0);
    physics.allowSleeping = false;
    physics.grabbingEnabled = false;
    physics.init();
    EXPECT_EQ(physics.fps, 30);
    EXPECT_EQ(physics.gravity, ofVec3f(0, 5, 0));
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, 5));
    EXPECT_TRUE(physics.allowSleeping);
    EXPECT_TRUE(physics.getWorld()->GetAllowSleeping());
    EXPECT_TRUE(physics.grabbingEnabled);

    physics.setGravity(0, -20);
    EXPECT_EQ(physics.gravity, ofVec3f(0, 5, 0));
}

// ---- init, gravity, walls ------------------------------------------------------------------

TEST(PhysicsWorldInit, CreatesAnEmptyWorldAndSaysSo) {
    LogCapture log;
    ofxPhysicsWorld physics;
    physics.init();

    EXPECT_EQ(log.output(), "[notice ] ofxPhysicsWorld:: - world created -\n");
    ASSERT_NE(physics.getWorld(), nullptr);
    EXPECT_EQ(physics.getBodyCount(), 0);
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, 5));
    // Sleeping must be allowed in the new world, or bodies at rest would go on being simulated.
    EXPECT_TRUE(physics.getWorld()->GetAllowSleeping());
}

// A second init throws the old world away; nothing may still point into it.
TEST(PhysicsWorldInit, SecondInitStartsOverWithoutTheOldWalls) {
    LogCapture log;
    ofxPhysicsWorld physics;
    physics.init();
    // Gravity, walls and rate are all moved off their defaults here, so that anything surviving
    // the second init shows: -20 against 5, one body against none, 60 against 30.
    physics.setGravity(0, -20);
    physics.createBounds(0, 0, 1280, 720);
    physics.setFPS(60);

    physics.init();
    EXPECT_EQ(physics.getBodyCount(), 0);
    EXPECT_EQ(physics.groundBody, nullptr);
    EXPECT_EQ(physics.fps, 30);
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, 5));

    const ofDrawList& batch = freshBatch();
    // groundBody belonged to the discarded world. Had init not reset it, this call would read a
    // body that no longer exists.
    physics.drawGround();
    EXPECT_TRUE(batch.empty());
    physics.createBounds(0, 0, 1280, 720);
    EXPECT_EQ(physics.getBodyCount(), 1);
}

// A window-sized world whose gravity of -20 pulls towards y = 0, the top edge. setFPS has to
// follow init, which would put the rate back to 30.
class PhysicsWorldWithBounds : public ::testing::Test {
  protected:
    void SetUp() override {
        physics.init();
        physics.setGravity(0, -20);
        physics.createBounds(0, 0, 1280, 720);
        physics.setFPS(60);
        // Drops the notice that init wrote, so a test can ask for an empty log.
        log.clear();
    }

    // Reads the walls back from Box2D's fixture list and turns metres into pixels. The result is
    // sorted, so comparing it does not depend on the order in which the walls were created or
    // listed.
    std::vector<Segment> wallsInPixels() {
        std::vector<Segment> walls;
        for (b2Fixture* f = physics.groundBody->GetFixtureList(); f; f = f->GetNext()) {
            // The cast below relies on this type.
            EXPECT_EQ(f->GetType(), b2Shape::e_edge);
            const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
            walls.push_back(segment(kPixelsPerMetre * edge->m_vertex1, kPixelsPerMetre * edge->m_vertex2));
        }
        return sorted(walls);
    }

    // Declared before physics, so it is built first and destroyed last: the world is created and
    // torn down while its log lines are still captured.
    LogCapture log{OF_LOG_NOTICE};
    ofxPhysicsWorld physics;
};

// Sorted in the same way as wallsInPixels(), so that == compares the two as sets of walls.
const std::vector<Segment> kWindowWalls = sorted({
    segment({0, 720}, {1280, 720}),
    segment({0, 0}, {1280, 0}),
    segment({0, 0}, {0, 720}),
    segment({1280, 0}, {1280, 720}),
});

TEST_F(PhysicsWorldWithBounds, HoldsOneWallBodyAndNoJoints) {
    EXPECT_EQ(physics.getBodyCount(), 1);
    EXPECT_EQ(physics.getJointCount(), 0);
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, -20));
    EXPECT_EQ(physics.fps, 60);
    // An assertion that ends the test, because the next line reads through the pointer.
    ASSERT_NE(physics.groundBody, nullptr);
    EXPECT_EQ(physics.groundBody->GetType(), b2_staticBody);
}

// SetUp has already made these walls. A second call that added to them would leave two bodies, or
// eight edges in place of four.
TEST_F(PhysicsWorldWithBounds, CreatingBoundsAgainReplacesTheWalls) {
    physics.createBounds(0, 0, 1280, 720);
    EXPECT_EQ(physics.getBodyCount(), 1);
    EXPECT_EQ(wallsInPixels(), kWindowWalls);
}

TEST_F(PhysicsWorldWithBounds, WallsRunAlongTheWindowEdgesInMetres) {
    for (b2Fixture* f = physics.groundBody->GetFixtureList(); f; f = f->GetNext()) {
        const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        for (const b2Vec2& v : {edge->m_vertex1, edge->m_vertex2}) {
            // Exact comparison is meant: a corner is either 0 or the full extent divided by the
            // scale, with no rounding allowed in between.
            EXPECT_TRUE(v.x == 0 || v.x == 1280 / kPixelsPerMetre) << v.x;
            EXPECT_TRUE(v.y == 0 || v.y == 720 / kPixelsPerMetre) << v.y;
        }
    }
    // Pins the scale itself: 720 pixels being 24 metres means 30 pixels to the metre, and 1280 /
    // 30 is 42.6667.
    EXPECT_FLOAT_EQ(1280 / kPixelsPerMetre, 42.666668f);
    EXPECT_FLOAT_EQ(720 / kPixelsPerMetre, 24.0f);
    // Back in pixels the corners land exactly on the window's.
    EXPECT_EQ(wallsInPixels(), kWindowWalls);
}

TEST_F(PhysicsWorldWithBounds, WallsFollowAnOffsetRectangle) {
    // The last two arguments are a width and a height, not a far corner: 90 + 300 gives 390 and 60
    // + 150 gives 210.
    physics.createBounds(90, 60, 300, 150);
    EXPECT_EQ(wallsInPixels(), sorted({
                                   segment({90, 60}, {390, 60}),
                                   segment({90, 210}, {390, 210}),
                                   segment({90, 60}, {90, 210}),
                                   segment({390, 60}, {390, 210}),
                               }));
}

// The walls are solid: a ball falling at them stops inside the window.
TEST_F(PhysicsWorldWithBounds, WallsStopAFallingBall) {
    // Local to the test, so it is destroyed before the fixture's world.
    ofxPhysicsCircle ball;
    ball.setPhysics(1, 0, 0.5f);
    ball.setup(physics.getWorld(), 640, 200, 20);
    for (int i = 0; i < 180; ++i) physics.update(); // three seconds, falling up at 20 m/s²
    // Resting against the wall at y = 0, a ball of radius 20 has its centre at 20. It has 180 px,
    // or 6 m, to fall, which takes about 0.8 s at 20 m/s², so three seconds leave time to settle.
    EXPECT_GT(ball.getPosition().y, 20 - 1);
    EXPECT_LT(ball.getPosition().y, 20 + 1);
    EXPECT_NEAR(ball.body->GetLinearVelocity().y, 0, 0.1f);
}

// Tests a centre, not an outline, and counts a point exactly on a wall line as inside.
bool insideTheWalls(const ofVec2f& p) { return p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720; }

// A shape made with its centre on a wall line, in a corner or a pixel inside is pushed into the
// world, never out of it: each wall's normal points in. A circle and a box made at the same
// point push each other apart, and one of them across the wall line unless the step keeps it in.
TEST_F(PhysicsWorldWithBounds, ShapesMadeOnTheWallsOrJustInsideStayInside) {
    const ofVec2f points[] = {
        {640, 0}, {640, 720}, {0, 360}, {1280, 360}, // on each wall line
        {0, 0},   {1280, 0},  {0, 720}, {1280, 720}, // in each corner
        {640, 1}, {640, 719}, {1, 360}, {1279, 360}, // a pixel inside each wall
    };
    // Circle alone, box alone and both together; the fourth combination has nothing to test and is
    // skipped. With 12 points that makes 36 passes, all in the fixture's one world.
    for (const bool circle : {true, false}) {
        for (const bool box : {true, false}) {
            if (!circle && !box) continue;
            for (const ofVec2f& p : points) {
                SCOPED_TRACE(testing::Message() << (circle ? "circle " : "") << (box ? "box " : "") << p);
                ofxPhysicsCircle c;
                ofxPhysicsRect b;
                c.setPhysics(3, 0.53f, 0.1f);
                b.setPhysics(3, 0.53f, 0.1f);
                if (circle) c.setup(physics.getWorld(), p.x, p.y, 10);
                if (box) b.setup(physics.getWorld(), p.x, p.y, 12, 6);
                for (int i = 0; i < 120; ++i) physics.update();
                // The left side short-circuits, so a shape that was not set up in this pass is not
                // asked for its position.
                EXPECT_TRUE(!circle || insideTheWalls(c.getPosition())) << c.getPosition();
                EXPECT_TRUE(!box || insideTheWalls(b.getPosition())) << b.getPosition();
            }
        }
    }
}

// How far a shape's outline reaches beyond the walls of the 1280 x 720 window, px (0 inside).
float beyondTheWalls(const std::vector<b2Vec2>& outline) {
    float beyond = 0;
    for (const b2Vec2& p : outline) {
        // The largest overshoot past any of the four sides. The point (1283, -2) is 3 beyond the
        // right and 2 beyond the top, which gives 3. Starting from 0 keeps points inside from
        // giving a negative result.
        beyond = std::max({beyond, -p.x, p.x - 1280, -p.y, p.y - 720});
    }
    return beyond;
}

// The walls are parallel to the axes, so the circle's leftmost, rightmost, top and bottom points
// are enough to find how far it reaches.
std::vector<b2Vec2> outlineOf(ofxPhysicsCircle& c) {
    const ofVec2f p = c.getPosition();
    const float r = c.radius;
    return {{p.x - r, p.y}, {p.x + r, p.y}, {p.x, p.y - r}, {p.x, p.y + r}};
}

// The polygon's vertices are relative to the body. GetWorldPoint applies its position and angle,
// so a box that has turned is measured by where its corners really are.
std::vector<b2Vec2> outlineOf(ofxPhysicsRect& b) {
    std::vector<b2Vec2> corners;
    const auto* box = static_cast<const b2PolygonShape*>(b.body->GetFixtureList()->GetShape());
    for (int i = 0; i < box->m_count; ++i)
        corners.push_back(kPixelsPerMetre * b.body->GetWorldPoint(box->m_vertices[i]));
    return corners;
}

// The sandbox's shapes, of its random sizes, made with their centre in a corner or on a wall line
// (as c and b do before the mouse has moved, at (0, 0)) are wholly inside the walls 3 s later.
TEST_F(PhysicsWorldWithBounds, KeyShapesMadeInEveryCornerAndOnEveryWallLineAreInsideThreeSecondsLater) {
    const ofVec2f points[] = {
        {0, 0},    {1280, 0},   {0, 720}, {1280, 720}, // the corners
        {640, 0},  {640, 720},  {0, 360}, {1280, 360}, // the wall lines
        {1279, 0}, {0, 1},      {3, 3},   {1274, 714}, // a few pixels off a corner
        {640, 2},  {1278, 360},                        // and off a wall line
    };
    // 20 seeds, 2 kinds of shape and 14 points bring made to 560 by the end.
    int made = 0, inside = 0;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        for (const bool box : {false, true}) {
            for (const ofVec2f& p : points) {
                SCOPED_TRACE(testing::Message() << "seed " << seed << (box ? " box at " : " circle at ") << p);
                // A new world for each shape, so no earlier one can push it. init resets gravity,
                // walls and rate, hence the three calls after it.
                physics.init();
                physics.setGravity(0, -20);
                physics.createBounds(0, 0, 1280, 720);
                physics.setFPS(60);
                // Seeding again for each shape gives the same size at all 14 points, and lets a
                // failure be repeated from the seed in its trace.
                ofSeedRandom(seed);
                ofxPhysicsCircle c;
                ofxPhysicsRect b;
                c.setPhysics(3, 0.53f, 0.1f);
                b.setPhysics(3, 0.53f, 0.1f);
                if (box) {
                    // Drawn in two declarations, which run in order. As two arguments of one call
                    // their order would be up to the compiler, and a seed could give different
                    // boxes.
                    const float w = ofRandom(4, 20), h = ofRandom(4, 20);
                    b.setup(physics.getWorld(), p.x, p.y, w, h);
                } else {
                    c.setup(physics.getWorld(), p.x, p.y, ofRandom(4, 20));
                }
                for (int i = 0; i < 180; ++i) physics.update();
                const float beyond = box ? beyondTheWalls(outlineOf(b)) : beyondTheWalls(outlineOf(c));
                ++made;
                // Box2D leaves touching shapes overlapping by up to its linear slop, so that much
                // is allowed: 0.005 m at 30 pixels per metre is 0.15 px.
                if (beyond <= b2_linearSlop * kPixelsPerMetre) ++inside;
                EXPECT_LE(beyond, b2_linearSlop * kPixelsPerMetre) << (box ? b.getPosition() : c.getPosition());
            }
        }
    }
    std::printf("shapes made on a corner or a wall line: %d, wholly inside 3 s later: %d\n", made, inside);
}

// Only what was inside is kept there: a shape made outside the walls, as after the window grew,
// is not pulled in.
TEST_F(PhysicsWorldWithBounds, AShapeMadeOutsideTheWallsIsLeftOutside) {
    ofxPhysicsCircle circle;
    circle.setPhysics(3, 0.53f, 0.1f);
    // 220 px to the right of the wall at x = 1280, far enough not to touch it.
    circle.setup(physics.getWorld(), 1500, 360, 10);
    for (int i = 0; i < 60; ++i) physics.update();
    EXPECT_NEAR(circle.getPosition().x, 1500, 1e-3);
    // Free movement at 20 m/s² covers about 10 m, or 300 px, in these 60 steps, so 100 px is an
    // easy margin.
    EXPECT_LT(circle.getPosition().y, 360 - 100); // rising past the top wall's height
}

TEST_F(PhysicsWorldWithBounds, DrawGroundDrawsTheFourWallsAsPurpleLines) {
    const ofDrawList& batch = freshBatch();
    physics.drawGround();

    EXPECT_EQ(batch.getPrimitive(), ofPrimitive::lines);
    // Two indices for each of four lines. It must hold before the loop below reads the indices in
    // pairs.
    ASSERT_EQ(batch.indices.size(), 8u);
    std::vector<Segment> lines;
    for (size_t i = 0; i < batch.indices.size(); i += 2) {
        lines.push_back(segment(vertexAt(batch, batch.indices[i]), vertexAt(batch, batch.indices[i + 1])));
    }
    EXPECT_EQ(sorted(lines), kWindowWalls);
    for (const ofDrawVertex& v : batch.vertices) EXPECT_EQ(v.color, ofColor(120, 0, 120).packed());

    const ofStyle& style = ofGetCurrentRenderer()->getStyle();
    // drawGround leaves its own style set: outline mode and the wall colour are still in force
    // after it returns.
    EXPECT_FALSE(style.fill);
    EXPECT_EQ(style.color, ofColor(120, 0, 120));
    EXPECT_EQ(log.output() + log.errors(), "");
}

TEST(PhysicsWorldDrawGround, DrawsNothingBeforeTheWallsExist) {
    // Takes the notice that init writes. The second capture is opened later, so it holds what
    // drawGround logs and nothing earlier.
    LogCapture quiet{OF_LOG_WARNING};
    ofxPhysicsWorld physics;
    physics.init();
    const ofDrawList& batch = freshBatch();
    LogCapture log;
    physics.drawGround();
    EXPECT_TRUE(batch.empty());
    EXPECT_EQ(log.output() + log.errors(), "");
    EXPECT_TRUE(ofGetCurrentRenderer()->getStyle().fill); // style untouched as well
}

// ---- Stepping ------------------------------------------------------------------------------

struct StepCase {
    const char* name;
    float fps; // 0: keep what init set
    float expectedFps;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in StepCase's namespace.
// Without it a failing parameter would be printed as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class PhysicsWorldStep : public ::testing::TestWithParam<StepCase> {};

// One update is one Box2D step of 1 / fps: a free body must end up exactly where the same body
// in a twin world stepped by hand does.
TEST_P(PhysicsWorldStep, OneUpdateIsOneStepOfOneOverFps) {
    const StepCase& c = GetParam();
    LogCapture log{OF_LOG_WARNING};
    ofxPhysicsWorld physics;
    physics.init();
    physics.setGravity(0, 12);
    if (c.fps > 0) physics.setFPS(c.fps);
    // Ends the test on a mismatch, since the twin below is stepped with expectedFps and the
    // comparison would mean nothing.
    ASSERT_EQ(physics.fps, c.expectedFps);

    b2World twin(b2Vec2(0, 12));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = metres(640, 360);
    b2Body* twinBody = twin.CreateBody(&def);
    b2CircleShape shape;
    shape.m_radius = 1;
    twinBody->CreateFixture(&shape, 1);
    // A lone body has no contacts or joints to solve, so here the result comes from the time step
    // and not from the two iteration counts.
    twin.Step(1 / c.expectedFps, 40, 20);

    {
        ofxPhysicsCircle ball;
        ball.setPhysics(1, 0, 0);
        ball.setup(physics.getWorld(), 640, 360, 30);
        physics.update();
        // Speed after one step is gravity times the step: 12 / 30 = 0.4 m/s at the default rate,
        // 0.2 at 60 and 3 at 4. The twin comparisons that follow are exact, with no tolerance.
        EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().y, 12 / c.expectedFps);
        EXPECT_EQ(ball.body->GetLinearVelocity(), twinBody->GetLinearVelocity());
        EXPECT_EQ(ball.body->GetPosition(), twinBody->GetPosition());
    }
}

// The names become part of the test names, where GoogleTest accepts letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Rates, PhysicsWorldStep,
                         ::testing::Values(StepCase{"default_fps_30", 0, 30}, StepCase{"fps_60", 60, 60},
                                           StepCase{"fps_4", 4, 4}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST(PhysicsWorldSetFPS, RefusesRatesThatAreNotPositiveAndFinite) {
    // NaN needs a check of its own, because a comparison such as fps <= 0 is false for it.
    // Negative zero compares equal to zero.
    for (float bad : {0.0f, -0.0f, -30.0f, kNaN, kInf, -kInf}) {
        SCOPED_TRACE(bad);
        LogCapture quiet{OF_LOG_WARNING};
        ofxPhysicsWorld physics;
        physics.init();
        physics.setGravity(0, 6);
        physics.setFPS(60);
        ofxPhysicsCircle ball;
        ball.setPhysics(1, 0, 0);
        ball.setup(physics.getWorld(), 640, 360, 30);

        LogCapture log;
        physics.setFPS(bad);
        EXPECT_EQ(log.count("[warning] ofxPhysicsWorld:: - "), 1);
        EXPECT_EQ(physics.fps, 60);

        // The world still steps normally afterwards.
        physics.update();
        // 6 / 60 = 0.1 m/s, so the step still uses the last good rate.
        EXPECT_FLOAT_EQ(ball.body->GetLinearVelocity().y, 6.0f / 60);
        ball.destroy();
    }
}

// ---- Gravity and waking --------------------------------------------------------------------

class PhysicsWorldSleepers : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        for (ofxPhysicsCircle* ball : {&a, &b}) {
            ball->setPhysics(1, 0, 0);
            ball->setup(physics.getWorld(), ball == &a ? 200 : 400, 300, 20);
            // Put to sleep by hand, which saves waiting for Box2D to do it. A sleeping body is not
            // moved by gravity until something wakes it.
            ball->body->SetAwake(false);
        }
    }
    ofxPhysicsCircle a;
    ofxPhysicsCircle b;
};

// Box2D's own SetGravity does not wake bodies, so ofxPhysicsWorld has to. Otherwise shapes at rest
// would hang where they are when gravity changes.
TEST_F(PhysicsWorldSleepers, SetGravityWakesEverySleepingBody) {
    physics.setGravity(0, 3);
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, 3));
    EXPECT_FALSE(a.isSleeping());
    EXPECT_FALSE(b.isSleeping());
    // Awake, they feel the new gravity on the next step.
    step(1);
    EXPECT_FLOAT_EQ(a.body->GetLinearVelocity().y, 3.0f / 60);
}

TEST_F(PhysicsWorldSleepers, WakeupShapesWakesEverySleepingBody) {
    physics.wakeupShapes();
    EXPECT_FALSE(a.isSleeping());
    EXPECT_FALSE(b.isSleeping());
}

TEST_F(PhysicsWorldSleepers, NonFiniteGravityIsRefusedAndWakesNobody) {
    // One bad value in x, then one in y, so both components have to be checked. The finite 1
    // beside the NaN must not be applied either: gravity stays at (0, 0).
    physics.setGravity(kNaN, 1);
    physics.setGravity(0, kInf);
    EXPECT_EQ(log.count("[warning] ofxPhysicsWorld:: - setGravity"), 2);
    EXPECT_EQ(physics.getWorld()->GetGravity(), b2Vec2(0, 0));
    EXPECT_TRUE(a.isSleeping());
}

// ---- At exit -------------------------------------------------------------------------------

// Made before main, so before the core events are first used: it goes after them at exit.
ofxPhysicsWorld worldWithStaticStorage;

// A world that outlives main takes its grab listeners off the core events as it goes; those
// events must still be there then (a use after free under the sanitizers, when they had gone).
TEST(PhysicsWorldAtExitDeathTest, AWorldWithStaticStorageThatRegisteredGrabbingEndsCleanly) {
    EXPECT_EXIT(
        {
            worldWithStaticStorage.init();
            worldWithStaticStorage.registerGrabbing();
            ofNotifyMousePressed(640, 360, 0); // the events in use, once
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
