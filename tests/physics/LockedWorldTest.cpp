#include <functional>
#include <memory>
#include <string>

#include "PhysicsTestSupport.h"

namespace {

// Runs a call from the first BeginContact of a step, while Box2D holds the world locked: where an
// application's contact listener would make or remove shapes.
class OnFirstContact : public b2ContactListener {
  public:
    void BeginContact(b2Contact* contact) override {
        if (calls++ > 0) return;
        sawLocked = contact->GetFixtureA()->GetBody()->GetWorld()->IsLocked();
        inside();
    }

    std::function<void()> inside;
    int calls = 0;
    bool sawLocked = false;
};

// Two balls that touch from the start, so the first step reports a contact, and a crate and a
// doomed box away from them for the calls to work on. The listener outlives the world, which
// calls it as bodies go, and the world outlives the shapes.
struct Scene {
    Scene() {
        physics.init();
        physics.getWorld()->SetContactListener(&contacts);
        physics.setGravity(0, 0);
        physics.setFPS(60);
        left.setPhysics(1, 0, 0);
        right.setPhysics(1, 0, 0);
        crate.setPhysics(1, 0, 0);
        doomed->setPhysics(1, 0, 0);
        left.setup(physics.getWorld(), 300, 300, 20);
        right.setup(physics.getWorld(), 330, 300, 20);
        crate.setup(physics.getWorld(), 800, 300, 30, 30);
        doomed->setup(physics.getWorld(), 1000, 300, 30, 30);
    }

    OnFirstContact contacts;
    ofxPhysicsWorld physics;
    ofxPhysicsCircle left, right;
    ofxPhysicsRect crate;
    std::unique_ptr<ofxPhysicsRect> doomed = std::make_unique<ofxPhysicsRect>();
};

struct LockedCall {
    const char* name;
    std::function<void(Scene&)> call; // made from inside the step; checks what it can there
    const char* notice;               // the one line it logs
};

TEST(LockedWorld, CallsThatMakeRemoveOrMoveABodyInsideAStepAreRefusedWithANotice) {
    const LockedCall calls[] = {
        {"circle setup",
         [](Scene& s) {
             ofxPhysicsCircle ball;
             ball.setPhysics(1, 0.5f, 0.5f);
             ball.setup(s.physics.getWorld(), 100, 100, 10);
             EXPECT_FALSE(ball.isBody());
         },
         "[notice ] ofxPhysicsCircle :: setup : - the world is locked (inside a step), no body made -\n"},
        {"box setup",
         [](Scene& s) {
             ofxPhysicsRect box;
             box.setPhysics(1, 0.5f, 0.5f);
             box.setup(s.physics.getWorld(), 100, 100, 10, 10);
             EXPECT_FALSE(box.isBody());
             EXPECT_TRUE(box.mesh.getVertices().empty());
         },
         "[notice ] ofxPhysicsRect :: setup : - the world is locked (inside a step), no body made -\n"},
        {"destroy",
         [](Scene& s) {
             s.crate.destroy();
             EXPECT_TRUE(s.crate.isBody());
         },
         "[notice ] ofxPhysicsShape:: - destroy: the world is locked (inside a step), body kept -\n"},
        {"setPosition",
         [](Scene& s) {
             s.crate.setPosition(100, 100);
             EXPECT_NEAR(s.crate.getPosition().x, 800, 1);
         },
         "[notice ] ofxPhysicsShape:: - setPosition: the world is locked (inside a step), body not moved -\n"},
        // The shape goes; its body cannot, and stays in the world, which removes it when it goes.
        {"destructor", [](Scene& s) { s.doomed.reset(); },
         "[notice ] ofxPhysicsShape:: - ~ofxPhysicsShape: the world is locked (inside a step), body left to the "
         "world -\n"},
    };

    for (const LockedCall& c : calls) {
        SCOPED_TRACE(c.name);
        LogCapture log{OF_LOG_NOTICE};
        Scene scene;
        log.clear();
        const int bodies = scene.physics.getBodyCount();
        scene.contacts.inside = [&] { c.call(scene); };

        scene.physics.update();

        ASSERT_EQ(scene.contacts.calls, 1) << "the balls touch, so the first step reports them";
        EXPECT_TRUE(scene.contacts.sawLocked);
        EXPECT_EQ(log.output(), c.notice);
        EXPECT_EQ(log.errors(), "");
        EXPECT_EQ(scene.physics.getBodyCount(), bodies);

        // Between steps the shapes work as before, and the world steps on.
        for (int i = 0; i < 10; ++i) scene.physics.update();
        ASSERT_TRUE(scene.crate.isBody());
        scene.crate.setPosition(600, 600);
        EXPECT_NEAR(scene.crate.getPosition().y, 600, 1e-3);
        scene.crate.destroy();
        EXPECT_FALSE(scene.crate.isBody());
        EXPECT_EQ(scene.physics.getBodyCount(), bodies - 1);
    }
}

// A world of its own on the heap, with two balls that touch from the start, so that a contact
// listener can end it from the first step. The listener and the balls outlive it.
struct HeapWorld {
    HeapWorld() {
        physics->init();
        physics->getWorld()->SetContactListener(&contacts);
        contacts.inside = [] {};
        left.setPhysics(1, 0, 0);
        right.setPhysics(1, 0, 0);
        left.setup(physics->getWorld(), 300, 300, 20);
        right.setup(physics->getWorld(), 330, 300, 20);
    }
    OnFirstContact contacts;
    ofxPhysicsCircle left, right;
    std::unique_ptr<ofxPhysicsWorld> physics = std::make_unique<ofxPhysicsWorld>();
};

// The one call that cannot be refused: the world itself destroyed from inside its own step. The
// step and the update around it would go on in freed memory, so it says what was done wrong and
// aborts (Box2D used to abort on its own assert, saying nothing of the caller).
TEST(LockedWorldDeathTest, TheWorldDestroyedInsideItsOwnStepSaysSoAndAborts) {
    EXPECT_DEATH(
        {
            HeapWorld scene;
            ofxPhysicsWorld& physics = *scene.physics;
            scene.contacts.inside = [&] { scene.physics.reset(); };
            physics.update();
        },
        "\\[ fatal \\] ofxPhysicsWorld:: - destroyed inside a step of its world \\(from a contact listener or another "
        "Box2D callback\\); destroy it between steps. Aborting -");
}

// Between steps, the same world, listener and all, goes quietly.
TEST(LockedWorld, TheWorldDestroyedBetweenStepsGoesQuietly) {
    LogCapture log{OF_LOG_NOTICE};
    HeapWorld scene;
    scene.physics->update();
    ASSERT_EQ(scene.contacts.calls, 1);
    log.clear();
    scene.physics.reset();
    EXPECT_EQ(log.output() + log.errors(), "");
    EXPECT_FALSE(scene.left.isBody());
}

} // namespace
