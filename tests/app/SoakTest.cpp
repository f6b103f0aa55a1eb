#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>
#include <iostream>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

#include "AppHarness.h"
#include "ofAppRunner.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofUtils.h"
#include "ofxPhysicsChecks.h"
#include "ofxPhysicsScale.h"

namespace {

// The real app in its frame loop, fed a seeded random stream of the input a user, a window
// system or a careless caller could send, with the world's books checked after every event and
// every frame. SANDBOX_SOAK_SEED replays a run.
constexpr unsigned long long kDefaultSeed = 20250101;

// The default, or the one SANDBOX_SOAK_SEED names; nothing for a value that is not a number.
std::optional<unsigned long long> soakSeed() {
    const char* text = std::getenv("SANDBOX_SOAK_SEED");
    if (!text || !*text) return kDefaultSeed;
    char* end = nullptr;
    const unsigned long long seed = std::strtoull(text, &end, 10);
    if (*end != '\0') return std::nullopt;
    return seed;
}

// The listeners on every core event, to see that a lifetime leaves none behind.
std::vector<size_t> listenerCounts() {
    ofCoreEvents& e = ofEvents();
    return {e.keyPressed.size(),   e.keyReleased.size(),   e.mouseMoved.size(),    e.mouseDragged.size(),
            e.mousePressed.size(), e.mouseReleased.size(), e.mouseScrolled.size(), e.mouseEntered.size(),
            e.mouseExited.size(),  e.windowResized.size()};
}

bool finite(const b2Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }

enum Input { KeyC, KeyB, KeyT, OtherKey, KeyRelease, Move, Press, Drag, Release, Scroll, Enter, Exit };

// One app lifetime and the stream that drives it. The checks return what is wrong, or nothing.
class Soak {
  public:
    explicit Soak(std::mt19937_64& stream) : random(stream) { harness.emplace(); }

    ofxPhysicsWorld& physics() { return harness->app->physics; }
    int joints() { return physics().getJointCount(); }

    // The bodies are the walls, one per shape that has a body, and the grab anchor once a press
    // has reached the grab handler, all of them finite; a joint, if any, is the mouse holding a
    // shape. Counted against the app's own lists, whatever spawns the app made or refused.
    std::string books() {
        std::ostringstream wrong;
        b2World* world = physics().getWorld();
        std::unordered_set<const b2Body*> inWorld;
        for (const b2Body* b = world->GetBodyList(); b; b = b->GetNext()) {
            inWorld.insert(b);
            if (!finite(b->GetPosition()) || !std::isfinite(b->GetAngle()) || !finite(b->GetLinearVelocity()) ||
                !std::isfinite(b->GetAngularVelocity())) {
                wrong << "a body at (" << b->GetPosition().x << ", " << b->GetPosition().y << ") m moving at ("
                      << b->GetLinearVelocity().x << ", " << b->GetLinearVelocity().y << ") m/s; ";
            }
        }
        std::unordered_set<const b2Body*> shapeBodies;
        auto count = [&](const ofxPhysicsShape& s) {
            if (!s.isBody()) return;
            if (!inWorld.count(s.body)) wrong << "a shape's body is not in the world; ";
            if (!shapeBodies.insert(s.body).second) wrong << "two shapes share a body; ";
        };
        for (const auto& c : harness->app->circleShapes) count(*c);
        for (const auto& b : harness->app->boxShapes) count(*b);

        const int expected = 1 + int(shapeBodies.size()) + (anchorMade ? 1 : 0);
        if (physics().getBodyCount() != expected || int(inWorld.size()) != expected) {
            wrong << physics().getBodyCount() << " bodies where the walls, " << shapeBodies.size() << " shapes and "
                  << (anchorMade ? "the anchor" : "no anchor") << " make " << expected << "; ";
        }
        if (joints() > 1) wrong << joints() << " joints; ";
        if (joints() == 1) {
            b2Joint* joint = world->GetJointList();
            if (joint->GetType() != e_mouseJoint) wrong << "the joint is not a mouse joint; ";
            if (!shapeBodies.count(joint->GetBodyB())) wrong << "the joint holds a body that is no shape's; ";
        }
        return wrong.str();
    }

    // One input event, and what it may have changed.
    std::string event() {
        static const std::vector<double> weights = {150, 150, 3, 60, 20, 150, 80, 220, 130, 13, 12, 12};
        const Input input = Input(std::discrete_distribution<int>(weights.begin(), weights.end())(random));
        const int heldBefore = joints();
        const b2Joint* jointBefore = physics().getWorld()->GetJointList();
        std::ostringstream wrong;
        switch (input) {
        case KeyC: ofNotifyKeyPressed('c'); break;
        case KeyB: ofNotifyKeyPressed('b'); break;
        case KeyT: ofNotifyKeyPressed('t'); break;
        case OtherKey: {
            static const int keys[] = {'C', 'B',        'T',         'x',       ' ',       '0',    0,
                                       -1,  OF_KEY_ESC, OF_KEY_LEFT, OF_KEY_F1, 'c' + 256, 1 << 30};
            const int key = keys[pick(sizeof keys / sizeof keys[0])];
            ofNotifyKeyPressed(key);
            if (key == OF_KEY_ESC) ofClearExitRequest(); // the loop would end; this harness steps on
            break;
        }
        case KeyRelease: ofNotifyKeyReleased(pick(2) ? 'c' : 'T'); break;
        case Move: ofNotifyMouseMoved(wildCoordinate(1280), wildCoordinate(720)); break;
        case Press: {
            const float x = coordinate(1280), y = coordinate(720);
            const int b = button();
            const size_t circlesBefore = harness->app->circleShapes.size();
            ofNotifyMousePressed(x, y, b);
            buttonsDown.insert(b);
            // The grab takes a point as far as a body may be, and makes its anchor there.
            anchorMade = anchorMade || ofxPhysicsChecks::position(x / kPixelsPerMetre, y / kPixelsPerMetre);
            const auto& circles = harness->app->circleShapes;
            if (heldBefore) {
                if (joints() != 1 || physics().getWorld()->GetJointList() != jointBefore)
                    wrong << "a press while holding changed the joint; ";
            } else if (circles.size() == circlesBefore + 1 && circles.back()->isBody() && joints() != 1) {
                // The grab handler queries the point the app has just put a circle on.
                wrong << "a press made a circle at (" << x << ", " << y << ") but holds nothing; ";
            }
            return wrong.str();
        }
        case Drag: ofNotifyMouseDragged(wildCoordinate(1280), wildCoordinate(720), downOrAny(4)); break;
        case Release: {
            const int b = downOrAny(3); // now and then a release without a press
            ofNotifyMouseReleased(wildCoordinate(1280), wildCoordinate(720), b);
            buttonsDown.erase(b);
            if (joints() != 0) wrong << "a release left a body held; ";
            return wrong.str();
        }
        case Scroll:
            ofNotifyMouseScrolled(wildCoordinate(1280), wildCoordinate(720), uniform(-5, 5), uniform(-5, 5));
            break;
        case Enter: ofNotifyMouseEntered(wildCoordinate(1280), wildCoordinate(720)); break;
        case Exit: ofNotifyMouseExited(wildCoordinate(1280), wildCoordinate(720)); break;
        }
        if (joints() != heldBefore) wrong << "input other than a press or a release changed the joints; ";
        return wrong.str();
    }

    std::optional<AppHarness> harness;
    bool anchorMade = false;

  private:
    int pick(int n) { return int(random() % unsigned(n)); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
    int button() { return pick(8); }
    // A button that is down, or once in `oneIn` (and when none is) any button.
    int downOrAny(int oneIn) {
        if (buttonsDown.empty() || pick(oneIn) == 0) return button();
        auto at = buttonsDown.begin();
        std::advance(at, pick(int(buttonsDown.size())));
        return *at;
    }

    // As coordinate, and now and then one that no int holds or that is not a number at all. Not
    // for presses: the app places its circle at the stored int position while the grab queries
    // the event's own, so beyond an int the two no longer meet and "a press holds what it made"
    // would not hold.
    float wildCoordinate(float extent) {
        const float wild[] = {std::nanf(""), INFINITY, -INFINITY, 1e10f, -3e9f};
        if (pick(20) == 0) return wild[pick(5)];
        return coordinate(extent);
    }

    // Mostly in the window; some just outside it, some far out, some at a billion pixels, some on an
    // edge.
    float coordinate(float extent) {
        const int kind = pick(100);
        if (kind < 70) return uniform(0, extent);
        if (kind < 80) return uniform(-200, extent + 200);
        if (kind < 88) return (pick(2) ? 1 : -1) * uniform(1e4f, 1e6f);
        if (kind < 94) return pick(2) ? 1e9f : -1e9f;
        return float(pick(2)) * (extent - 1);
    }

    std::mt19937_64& random;
    std::set<int> buttonsDown;
};

// Back to what the other tests expect of the shared window: not full screen, 1280 x 720.
void windowed(AppHarness& harness) {
    if (testWindow().isFullscreen()) ofSetFullscreen(false);
    for (int i = 0; i < 500 && (ofGetWidth() != 1280 || ofGetHeight() != 720); ++i) harness.frame();
}

// However a run ends, the tests after it in this process get the window out of full screen.
struct WindowedAtExit {
    ~WindowedAtExit() { ofSetFullscreen(false); }
};

struct Lifetime {
    int frames;
    bool endHolding; // torn down while a body hangs from the mouse
};

TEST(Soak, RandomInputOverSeveralLifetimesKeepsTheWorldsBooks) {
    const std::optional<unsigned long long> given = soakSeed();
    ASSERT_TRUE(given) << "SANDBOX_SOAK_SEED must be a decimal number, got '" << std::getenv("SANDBOX_SOAK_SEED")
                       << "'";
    const unsigned long long seed = *given;
    SCOPED_TRACE("soak seed " + std::to_string(seed) + ": SANDBOX_SOAK_SEED=" + std::to_string(seed) + " replays it");
    std::cout << "soak seed " << seed << std::endl; // a crash outlives no trace
    std::mt19937_64 random(seed);
    ofSeedRandom(unsigned(seed));
    testWindow();
    const WindowedAtExit windowedAtExit;
    const std::vector<size_t> listenersBefore = listenerCounts();

    const Lifetime lifetimes[] = {{500, false}, {400, true},  {150, false}, {600, false},
                                  {300, true},  {250, false}, {300, false}};
    for (size_t life = 0; life < sizeof lifetimes / sizeof lifetimes[0]; ++life) {
        const Lifetime& lifetime = lifetimes[life];
        Soak soak(random);
        ASSERT_EQ(soak.books(), "") << "lifetime " << life << " after setup";

        for (int frame = 0; frame < lifetime.frames; ++frame) {
            for (int events = int(random() % 3); events > 0; --events) {
                ASSERT_EQ(soak.event(), "") << "lifetime " << life << " frame " << frame;
            }
            // Every frame updates and draws. The swap, which costs a software GL far more than the
            // app's frame does, and the window's own events come every fourth.
            soak.harness->loop.updateAndDraw();
            if (frame % 4 == 3) {
                soak.harness->loop.present();
                soak.harness->loop.pace();
                soak.harness->loop.pollInput();
            }
            ASSERT_EQ(soak.books(), "") << "lifetime " << life << " frame " << frame;
        }

        windowed(*soak.harness);
        ASSERT_FALSE(testWindow().isFullscreen());
        ASSERT_EQ(ofGetWidth(), 1280) << "lifetime " << life;
        ASSERT_EQ(ofGetHeight(), 720) << "lifetime " << life;
        ASSERT_EQ(soak.books(), "") << "lifetime " << life << " back in the window";
        if (lifetime.endHolding) {
            // A press on a shape holds it, whether or not the app makes a circle there.
            ofNotifyMouseReleased(640, 360, 0);
            for (const auto& circle : soak.harness->app->circleShapes) {
                if (!circle->isBody()) continue;
                ofNotifyMousePressed(circle->getPosition().x, circle->getPosition().y, 0);
                break;
            }
            ASSERT_EQ(soak.joints(), 1) << "lifetime " << life << " meant to end holding a body";
            soak.harness->frames(3);
        }

        const std::weak_ptr<testApp> app = soak.harness->app;
        soak.harness.reset();
        EXPECT_TRUE(app.expired()) << "lifetime " << life << ": the app outlived its frame loop";
        ASSERT_EQ(listenerCounts(), listenersBefore) << "lifetime " << life << " left listeners behind";
    }
}

} // namespace
