// The sandbox as it fills. In ordinary use every press makes its shape: under the top wall, on
// and inside piles, along their flanks, with a key held until the pile reaches half way down.
// Only where the window is full, as a whole or at the spot, is nothing made, and that is said
// once a press; the pile stays a pile. Nothing here is timed: the world is stepped.
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AppHarness.h"
#include "LogCapture.h"
#include "PileCoverage.h"
#include "ofEvents.h"
#include "ofUtils.h"
#include "ofxPhysicsScale.h"

namespace {
const std::string kNoRoom = "testApp:: - no room for ";

// A settled pile overlaps by well under a pixel; a squeezed one keeps bodies deep in each
// other, where the solver goes on pushing every step. Half the smallest body (a circle of
// radius 4) is deep. A minute of c at one point used to leave hundreds of contacts that deep,
// and a window sprayed full about eight hundred; a pile may have a few, fresh or at its edge.
constexpr float kDeep = 4;  // pixels
constexpr int kFewDeep = 5; // contacts
// A settled pile of this many bodies, half circles and half boxes, fills most of the
// window: about as many as the full-window rule lets in on the pile's grid, where 1800 lose a few.
constexpr int kNearlyFull = 1700;
// Just after such a pile is sprayed over, the bodies made in its free space in the last moments
// still press into it: 5 to 22 contacts that deep over eight seeds; sprayed regardless of room,
// 184 to 293.
constexpr int kFreshlySprayedDeep = 40; // contacts
// What the sprayed pile covers, as the user sees it: the rule stops where the bodies would cover
// 0.65 of the room, and the frame showed 0.65 to 0.66 over those seeds (0.68 to 0.71 sprayed regardless).
constexpr double kSprayedCoverage = 0.62;

// How many contacts, between bodies or with a wall, overlap deeper than depth pixels.
int contactsDeeperThan(b2World& world, float depth) {
    int deep = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext()) {
        if (!c->IsTouching()) continue;
        b2WorldManifold points;
        c->GetWorldManifold(&points);
        float deepest = 0;
        for (int i = 0; i < c->GetManifold()->pointCount; ++i) deepest = std::max(deepest, -points.separations[i]);
        deep += deepest * kPixelsPerMetre > depth;
    }
    return deep;
}

// The real app with its log captured, and what a user does to it. One at a time: every app
// listens to the same mouse events.
class Sandbox {
  public:
    testApp& app() { return *harness.app; }
    b2World& world() { return *app().physics.getWorld(); }
    int shapes() { return int(app().circleShapes.size() + app().boxShapes.size()); }
    int bodies() { return app().physics.getBodyCount(); }
    int notices() { return log.count(kNoRoom); }
    std::string output() { return log.output(); }

    // Steps only the world, as the frame loop's update does, with a whole frame now and then:
    // the physics is what is under test, and drawing thousands of frames would only make the
    // suite slow.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i, ++frame) {
            if (frame % 60 == 0) {
                harness.frame();
            } else {
                app().update();
            }
        }
    }

    // One press of c or b at (x, y), or of the mouse with a short hold; whether it made its
    // shape, one more body in the world (a first click makes the grab's anchor as well).
    bool press(int key, float x, float y) {
        ofNotifyMouseMoved(x, y);
        const int before = shapes(), bodiesBefore = bodies(), anchor = app().physics.grabAnchor ? 0 : 1;
        if (key == 0) {
            ofNotifyMousePressed(x, y, 0);
        } else {
            ofNotifyKeyPressed(key);
        }
        const bool made = shapes() == before + 1 && bodies() == bodiesBefore + 1 + (key == 0 ? anchor : 0);
        if (key == 0) {
            step(5);
            ofNotifyMouseReleased(x, y, 0);
        } else {
            ofNotifyKeyReleased(key);
        }
        return made;
    }

    // n bodies, half circles and half boxes, made on a jittered grid over the window and left
    // to rise to the top wall, as the benchmark makes its piles: stepped until every one of them
    // rests on the pile, at most the benchmark's 600 steps. Whether they all do.
    bool pile(int n) {
        constexpr float margin = 25, w = 1280 - 2 * margin, h = 720 - 2 * margin;
        const int cols = std::max(1, int(std::lround(std::sqrt(n * w / h))));
        const int rows = (n + cols - 1) / cols;
        const float cellW = w / float(cols), cellH = h / float(rows);
        for (int i = 0; i < n; ++i) {
            const float x = margin + (float(i % cols) + 0.5f) * cellW + ofRandom(-cellW / 4, cellW / 4);
            const float y = margin + (float(i / cols) + 0.5f) * cellH + ofRandom(-cellH / 4, cellH / 4);
            press(i % 2 == 0 ? 'c' : 'b', std::floor(x), std::floor(y));
        }
        for (int steps = 0; steps < 600 && !allResting(); steps += 30) step(30);
        return allResting();
    }

    // Whether every body rests on another or a wall: none is still in flight.
    bool allResting() {
        for (const b2Body* b = world().GetBodyList(); b; b = b->GetNext()) {
            if (b->GetType() == b2_dynamicBody && !resting(*b)) return false;
        }
        return true;
    }

    // The lowest point (pixels) of the pile at x: the first point inside a body, looking up
    // from the bottom wall; 0 where there is none.
    float surface(float x) {
        for (float y = 719; y > 0; --y) {
            if (inBody(x, y)) return y;
        }
        return 0;
    }

    // A random point inside a random body.
    ofVec2f insideBody() {
        const int k = int(ofRandom(0, float(shapes())));
        const int circles = int(app().circleShapes.size());
        return k < circles ? app().circleShapes[k]->getPosition() : app().boxShapes[k - circles]->getPosition();
    }

    // How far down the pile reaches at x, pixels: the lowest point inside a body that touches
    // another or a wall, reached from the top wall without a gap of more than 24 px. Bodies in
    // flight touch nothing.
    float pileDepth(float x) {
        std::vector<const b2Body*> pile;
        for (const b2Body* b = world().GetBodyList(); b; b = b->GetNext()) {
            if (resting(*b)) pile.push_back(b);
        }
        std::sort(pile.begin(), pile.end());
        float last = 0;
        for (float y = 1; y < 720 && y - last <= 24; y += 2) {
            if (inBody(x, y, &pile)) last = y;
        }
        return last;
    }

    ofFramePixels frameAndRead() { return harness.frameAndRead(); }

  private:
    // Whether body touches another or a wall.
    static bool resting(const b2Body& body) {
        for (const b2ContactEdge* e = body.GetContactList(); e; e = e->next) {
            if (e->contact->IsTouching()) return true;
        }
        return false;
    }

    // Whether (x, y) lies inside a dynamic body, or inside one of those in among (sorted).
    class BodyAt : public b2QueryCallback {
      public:
        BodyAt(const b2Vec2& p, const std::vector<const b2Body*>* among) : point(p), bodies(among) {}
        bool ReportFixture(b2Fixture* fixture) override {
            const b2Body* body = fixture->GetBody();
            found = body->GetType() == b2_dynamicBody && fixture->TestPoint(point) &&
                    (!bodies || std::binary_search(bodies->begin(), bodies->end(), body));
            return !found;
        }
        b2Vec2 point;
        const std::vector<const b2Body*>* bodies;
        bool found = false;
    };

    bool inBody(float x, float y, const std::vector<const b2Body*>* among = nullptr) {
        BodyAt query(b2Vec2(x / kPixelsPerMetre, y / kPixelsPerMetre), among);
        b2AABB box;
        box.lowerBound = box.upperBound = query.point;
        world().QueryAABB(&query, box);
        return query.found;
    }

    LogCapture log{OF_LOG_NOTICE};
    AppHarness harness;
    int frame = 0;
};

// The three things a user presses, to go through in turn.
constexpr int kPresses[] = {'c', 'b', 0};

TEST(CrowdOrdinary, RepeatsAndSeparatePressesJustUnderTheTopWallEachMakeTheirShape) {
    struct Case {
        const char* what;
        int key, presses, framesApart;
        bool held;
        float y;
    } cases[] = {
        {"c held at (640, 60)", 'c', 60, 2, true, 60},
        {"b held at (640, 60)", 'b', 60, 2, true, 60},
        {"c pressed six times at (640, 70)", 'c', 6, 20, false, 70},
        {"b pressed six times at (640, 70)", 'b', 6, 20, false, 70},
        {"clicks at (640, 70)", 0, 6, 30, false, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ofSeedRandom(11);
        Sandbox sandbox;
        for (int i = 0; i < 5; ++i) sandbox.press('c', 200 + 200 * i, 300); // five bodies already
        sandbox.step(30);
        ofNotifyMouseMoved(640, c.y);
        for (int i = 0; i < c.presses; ++i) {
            if (c.held) {
                const int before = sandbox.shapes();
                ofNotifyKeyPressed(c.key);
                EXPECT_EQ(sandbox.shapes(), before + 1) << "repeat " << i;
            } else {
                EXPECT_TRUE(sandbox.press(c.key, 640, c.y)) << "press " << i;
            }
            sandbox.step(c.framesApart);
        }
        if (c.held) ofNotifyKeyReleased(c.key);
        EXPECT_EQ(sandbox.shapes(), 5 + c.presses);
        EXPECT_EQ(sandbox.notices(), 0) << sandbox.output();
    }
}

// A layer one or two bodies deep along the top wall, and twenty clicks into it.
TEST(CrowdOrdinary, ClicksIntoAThinLayerAlongTheTopWallEachMakeTheirCircle) {
    ofSeedRandom(11);
    Sandbox sandbox;
    for (int i = 0; i < 120; ++i) sandbox.press(i % 2 == 0 ? 'c' : 'b', 20 + 10 * i, 30);
    sandbox.step(180);
    for (int i = 0; i < 20; ++i) {
        const float x = ofRandom(40, 1240), y = ofRandom(4, 24);
        EXPECT_TRUE(sandbox.press(0, x, y)) << "click " << i << " at " << x << ", " << y;
        sandbox.step(25);
    }
    EXPECT_EQ(sandbox.app().circleShapes.size(), 60u + 20u);
    EXPECT_EQ(sandbox.notices(), 0) << sandbox.output();
}

// c, b and clicks at random points of a pile: on a body inside it, and on its surface.
class CrowdPile : public ::testing::TestWithParam<int> {};

TEST_P(CrowdPile, PressesInsideAPileAndOnItsSurfaceEachMakeTheirShape) {
    ofSeedRandom(11);
    Sandbox sandbox;
    ASSERT_TRUE(sandbox.pile(GetParam())) << "bodies still in flight after 600 steps";
    for (int i = 0; i < 30; ++i) {
        const int key = kPresses[i % 3];
        const bool inside = i % 2 == 0;
        ofVec2f p = sandbox.insideBody();
        if (!inside) {
            p.x = ofRandom(40, 1240);
            p.y = sandbox.surface(p.x);
        }
        EXPECT_TRUE(sandbox.press(key, p.x, p.y))
            << (key ? std::string(1, char(key)) : "click") << (inside ? " inside at " : " on the surface at ") << p.x
            << ", " << p.y;
        sandbox.step(key == 0 ? 55 : 30);
    }
    EXPECT_EQ(sandbox.notices(), 0) << sandbox.output();
}

INSTANTIATE_TEST_SUITE_P(Bodies, CrowdPile, ::testing::Values(100, 500, 1000));

// A mound sprayed into the middle of the window, and presses within 40 px of its surface on
// either flank, outside it and in it.
TEST(CrowdOrdinary, PressesAlongAPilesFlankEachMakeTheirShape) {
    ofSeedRandom(11);
    Sandbox sandbox;
    for (int i = 0; i < 800; ++i) {
        sandbox.press(i % 2 == 0 ? 'c' : 'b', ofRandom(490, 790), ofRandom(200, 700));
        if (i % 4 == 3) sandbox.step();
    }
    sandbox.step(300);
    for (int i = 0; i < 30; ++i) {
        const int key = kPresses[i % 3];
        const float x = i % 2 == 0 ? ofRandom(300, 560) : ofRandom(720, 980);
        const float y = std::clamp(sandbox.surface(x) + ofRandom(-40, 40), 2.0f, 718.0f);
        EXPECT_TRUE(sandbox.press(key, x, y)) << char(key ? key : '0') << " at " << x << ", " << y;
        sandbox.step(30);
    }
    EXPECT_EQ(sandbox.notices(), 0) << sandbox.output();
}

// c or b held at one point until the pile hanging from the top wall reaches half way down the
// window there: every repeat makes its shape. Held low, the new bodies rise to the pile; held
// high, the pile grows around the cursor. Circles repeat 30 times a second, a usual key repeat;
// boxes pile up looser and need some 1500 to get half way, 50 simulated seconds at that rate, so
// they come at a fast repeat, 60 a second, which presses the pile harder, not less.
struct Hold {
    int key;
    float y;
    int framesApart;
};
void PrintTo(const Hold& hold, std::ostream* os) {
    *os << char(hold.key) << " held at (640, " << hold.y << "), a repeat every " << hold.framesApart << " frames";
}

class CrowdHold : public ::testing::TestWithParam<Hold> {};

TEST_P(CrowdHold, AKeyHeldAtOnePointMakesEveryShapeUntilThePileReachesHalfWayDown) {
    ofSeedRandom(11);
    Sandbox sandbox;
    const int key = GetParam().key;
    ofNotifyMouseMoved(640, GetParam().y);
    const int apart = GetParam().framesApart;
    int frame = 0;
    for (; frame % 30 != 0 || sandbox.pileDepth(640) < 360; ++frame) {
        ASSERT_LT(frame, 6000) << "the pile never got half way down";
        if (frame % apart == 0) {
            const int before = sandbox.shapes();
            ofNotifyKeyPressed(key);
            ASSERT_EQ(sandbox.shapes(), before + 1) << "repeat " << frame / apart;
        }
        sandbox.step();
    }
    ofNotifyKeyReleased(key);
    EXPECT_EQ(sandbox.shapes(), (frame + apart - 1) / apart);
    EXPECT_EQ(sandbox.bodies(), 1 + sandbox.shapes());
    EXPECT_EQ(sandbox.notices(), 0) << sandbox.output();
}

// A pile of boxes held high spreads so wide before it is half way down that it would take
// minutes of steps; boxes are held low only.
INSTANTIATE_TEST_SUITE_P(Keys, CrowdHold, ::testing::Values(Hold{'c', 600, 2}, Hold{'b', 600, 1}, Hold{'c', 60, 2}),
                         [](const ::testing::TestParamInfo<Hold>& hold) {
                             return std::string(1, char(hold.param.key)) + "At" + std::to_string(int(hold.param.y));
                         });

class Crowd : public ::testing::Test {
  protected:
    void SetUp() override { ofSeedRandom(11); }
    Sandbox sandbox;
};

// The 1800 repeats of a minute at the usual 30 a second, at a fast 60: half the steps, and the
// pile pressed harder for it.
TEST_F(Crowd, HoldingCAtOnePointFor1800RepeatsKeepsAPileNotAColumn) {
    ofNotifyMouseMoved(640, 600);
    float widest = 0; // the widest spread of the circles once the first 60 are made
    for (int frame = 0; frame < 1800; ++frame) {
        ofNotifyKeyPressed('c'); // every frame: 60 repeats a second
        sandbox.step();
        ASSERT_EQ(sandbox.bodies(), 1 + sandbox.shapes()) << "frame " << frame;
        if (frame % 300 == 299 && sandbox.app().circleShapes.size() >= 60) {
            float left = 1280, right = 0;
            for (const auto& c : sandbox.app().circleShapes) {
                left = std::min(left, c->getPosition().x);
                right = std::max(right, c->getPosition().x);
            }
            widest = std::max(widest, right - left);
        }
    }
    ofNotifyKeyReleased('c');
    sandbox.step(60);

    // A column stands within a pixel of x = 640; a pile spreads along the top wall.
    EXPECT_GT(widest, 400);
    EXPECT_LE(contactsDeeperThan(sandbox.world(), kDeep), kFewDeep);
    // Once the pile filled the window down to the cursor there was no room for more: refused,
    // and said once.
    EXPECT_LT(sandbox.shapes(), 1800);
    EXPECT_GT(sandbox.surface(640), 600);
    EXPECT_EQ(sandbox.notices(), 1) << sandbox.output();
}

TEST_F(Crowd, SprayingTheWholeWindowFillsItAndThenRefusesWhatWouldNotFit) {
    // A settled pile that fills most of the window, every one of its bodies let in...
    ASSERT_TRUE(sandbox.pile(kNearlyFull)) << "bodies still in flight after 600 steps";
    ASSERT_EQ(sandbox.shapes(), kNearlyFull) << sandbox.output();
    const int piled = sandbox.shapes();

    // ...then c and b held and swept all over the window: four repeats a frame at random points.
    constexpr int kRequests = 400;
    for (int request = 0, frame = 0; request < kRequests; ++frame) {
        for (int k = 0; k < 4; ++k, ++request) {
            ofNotifyMouseMoved(ofRandom(0, 1280), ofRandom(0, 720));
            ofNotifyKeyPressed(request % 2 == 0 ? 'c' : 'b');
        }
        sandbox.step();
        ASSERT_EQ(sandbox.bodies(), 1 + sandbox.shapes()) << "frame " << frame;
    }
    ofNotifyKeyReleased('c');
    ofNotifyKeyReleased('b');
    EXPECT_GT(sandbox.shapes(), piled);                  // free space still takes its shapes,
    EXPECT_LT(sandbox.shapes(), piled + kRequests);      // the full pile none...
    EXPECT_EQ(sandbox.notices(), 1) << sandbox.output(); // ...and that is said once, for the held keys

    ASSERT_LE(contactsDeeperThan(sandbox.world(), kDeep), kFreshlySprayedDeep);
    for (const auto& c : sandbox.app().circleShapes) {
        const ofVec2f p = c->getPosition();
        ASSERT_TRUE(p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720) << p.x << ", " << p.y;
    }
    for (const auto& b : sandbox.app().boxShapes) {
        const ofVec2f p = b->getPosition();
        ASSERT_TRUE(p.x >= 0 && p.x <= 1280 && p.y >= 0 && p.y <= 720) << p.x << ", " << p.y;
    }

    // ...and yet the pile covers most of the window, as the user sees it.
    EXPECT_GE(pileCoverage(sandbox.frameAndRead()), kSprayedCoverage);

    // Deep in the full pile, next to the top wall, there is no room: a held c makes nothing and
    // says so once; letting go and pressing again says so again.
    const int before = sandbox.shapes(), notices = sandbox.notices();
    const int bodies = sandbox.bodies();
    ofNotifyMouseMoved(640, 12);
    for (int i = 0; i < 5; ++i) ofNotifyKeyPressed('c');
    ofNotifyKeyReleased('c');
    ofNotifyKeyPressed('b');
    EXPECT_EQ(sandbox.shapes(), before);
    EXPECT_EQ(sandbox.notices(), notices + 2) << sandbox.output();
    EXPECT_NE(sandbox.output().find(kNoRoom + "a circle at (640, 12)"), std::string::npos) << sandbox.output();

    // A click there makes no circle either, but still grabs the body under the cursor.
    ofNotifyMousePressed(640, 12, 0);
    EXPECT_EQ(sandbox.shapes(), before);
    EXPECT_EQ(sandbox.notices(), notices + 3) << sandbox.output();
    EXPECT_EQ(sandbox.app().physics.getJointCount(), 1);
    EXPECT_EQ(sandbox.bodies(), bodies + 1); // the grab's anchor, nothing more
    ofNotifyMouseReleased(640, 12, 0);
    EXPECT_EQ(sandbox.app().physics.getJointCount(), 0);

    // With the rule off, as the benchmark makes its piles, the same c makes its circle.
    sandbox.app().refuseWhereFull = false;
    ofNotifyKeyPressed('c');
    EXPECT_EQ(sandbox.shapes(), before + 1);
}

} // namespace
