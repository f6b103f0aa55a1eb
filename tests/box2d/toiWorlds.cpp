#include "toiWorlds.h"

#include <box2d/box2d.h>
#include <cmath>
#include <functional>
#include <memory>

#include "WorldDigest.h"

namespace {

constexpr float kStep = 1 / 60.f;

b2Body* addBody(b2World& world, b2BodyType type, b2Vec2 at, const b2Shape& shape, b2Vec2 velocity = {0, 0},
                bool bullet = false, bool sensor = false) {
    b2BodyDef def;
    def.type = type;
    def.position = at;
    def.linearVelocity = velocity;
    def.bullet = bullet;
    b2Body* body = world.CreateBody(&def);
    b2FixtureDef fixture;
    fixture.shape = &shape;
    fixture.density = 1;
    fixture.friction = 0.4f;
    fixture.restitution = 0.3f;
    fixture.isSensor = sensor;
    body->CreateFixture(&fixture);
    return body;
}

b2CircleShape circle(float radius) {
    b2CircleShape shape;
    shape.m_radius = radius;
    return shape;
}

b2PolygonShape box(float halfWidth, float halfHeight) {
    b2PolygonShape shape;
    shape.SetAsBox(halfWidth, halfHeight);
    return shape;
}

// A closed room of thin static walls: a chain loop (one child a side) inside a static box frame.
void addRoom(b2World& world) {
    const b2Vec2 corners[] = {{-20, -20}, {20, -20}, {20, 20}, {-20, 20}};
    b2ChainShape chain;
    chain.CreateLoop(corners, 4);
    addBody(world, b2_staticBody, {0, 0}, chain);
    b2EdgeShape shelf;
    shelf.SetTwoSided({-10, 5}, {10, 5});
    addBody(world, b2_staticBody, {0, 0}, shelf);
}

// A pile of dynamic circles and boxes, resting or about to.
void addPile(b2World& world, int count, float top) {
    for (int i = 0; i < count; ++i) {
        const b2Vec2 at{-8 + 0.9f * float(i % 18), top - 0.9f * float(i / 18)};
        if (i % 2) {
            addBody(world, b2_dynamicBody, at, circle(0.4f));
        } else {
            addBody(world, b2_dynamicBody, at, box(0.35f, 0.3f));
        }
    }
}

// Small bodies thrown fast in all directions: bullets if asked, else fast enough to need the
// static walls' time of impact.
void throwSmall(b2World& world, int count, float speed, bool bullets) {
    for (int i = 0; i < count; ++i) {
        const float a = 0.7f * float(i);
        const b2Vec2 velocity{speed * std::cos(a), speed * std::sin(a)};
        const b2Vec2 at{-15 + 1.3f * float(i % 20), -15 + 1.1f * float(i / 20)};
        if (i % 3) {
            addBody(world, b2_dynamicBody, at, circle(0.05f), velocity, bullets);
        } else {
            addBody(world, b2_dynamicBody, at, box(0.06f, 0.04f), velocity, bullets);
        }
    }
}

// Kinematic paddles, turning and sliding through the room.
void addPaddles(b2World& world) {
    for (int i = 0; i < 3; ++i) {
        b2Body* paddle = addBody(world, b2_kinematicBody, {-12 + 12.f * float(i), 0}, box(4, 0.2f), {i - 1.f, 3});
        paddle->SetAngularVelocity(6 - 4.f * float(i));
    }
}

// Makes bodies bullets from inside the step, where Box2D's time-of-impact search calls it too:
// callbacks that turn contacts into ones that can have a time of impact.
struct BulletsFromCallbacks : b2ContactListener {
    void PreSolve(b2Contact* contact, const b2Manifold*) override {
        ++calls;
        if (calls % 9 == 0) contact->SetEnabled(false); // passes through for this step
        if (calls % 7 == 0) makeBullets(contact);
    }
    void PostSolve(b2Contact* contact, const b2ContactImpulse*) override {
        if (++calls % 5 == 0) makeBullets(contact);
    }
    void makeBullets(b2Contact* contact) {
        for (b2Body* body : {contact->GetFixtureA()->GetBody(), contact->GetFixtureB()->GetBody()}) {
            if (body->GetType() == b2_dynamicBody) body->SetBullet(true);
        }
    }
    int calls = 0;
};

// Lets no small thrown body meet a kinematic paddle.
struct NoPaddleFilter : b2ContactFilter {
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        return a->GetBody()->GetType() != b2_kinematicBody && b->GetBody()->GetType() != b2_kinematicBody;
    }
};

// A world: the room, then what is in it; the callbacks and the call between steps may be empty.
struct World {
    const char* name;
    int steps;
    int pile;         // bodies resting in the room
    bool paddles;     // the kinematic paddles
    int thrown;       // small bodies thrown
    float speed;      // at this many m/s
    bool bullets;     // the thrown ones are bullets
    bool subStepping; // the world solves one time of impact a step
    bool fastSensor;  // and a bullet sensor crosses the room
    b2ContactListener* listener;
    b2ContactFilter* filter;
    std::function<void(b2World&, int step)> beforeStep;
};

// Makes some bodies bullets and puts some to sleep between steps.
void bulletsAndSleep(b2World& w, int step) {
    int i = 0;
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext(), ++i) {
        if (b->GetType() != b2_dynamicBody) continue;
        if (step % 50 == 10 && i % 5 == 0) b->SetBullet(!b->IsBullet());
        if (step % 70 == 20 && i % 11 == 0) b->SetAwake(false);
    }
}

// Bullets every other step only: what a bullet's contacts kept from the sub-step before stays theirs.
void bulletsEveryOtherStep(b2World& w, int step) {
    for (b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        if (b->GetType() == b2_dynamicBody) b->SetBullet(step % 2 == 0);
    }
}

} // namespace

std::vector<ToiWorldDigest> toiWorldDigests(bool continuous) {
    BulletsFromCallbacks bulletsFromCallbacks;
    NoPaddleFilter noPaddleFilter;
    const World worlds[] = {
        // name, steps, pile, paddles, thrown, speed, bullets, sub-stepping, fast sensor, callbacks
        {"bullets into a pile", 240, 90, false, 40, 150, true, false, false, nullptr, nullptr, {}},
        {"fast small bodies against thin walls", 240, 0, false, 120, 90, false, false, false, nullptr, nullptr, {}},
        {"kinematic paddles through a pile", 240, 90, true, 30, 60, false, false, false, nullptr, nullptr, {}},
        {"sensors, sleep and bullets set between steps", 300, 60, false, 30, 80, false, false, true, nullptr, nullptr,
         bulletsAndSleep},
        {"sub-stepping, bullets that stop being bullets between sub-steps", 300, 60, true, 80, 150, true, true, false,
         nullptr, nullptr, bulletsEveryOtherStep},
        {"a contact listener that makes bullets inside the step",
         240,
         90,
         true,
         40,
         90,
         false,
         false,
         false,
         &bulletsFromCallbacks,
         nullptr,
         {}},
        {"a contact filter", 240, 60, true, 40, 90, true, false, false, nullptr, &noPaddleFilter, {}},
    };
    std::vector<ToiWorldDigest> digests;
    for (const World& world : worlds) {
        b2World w({0, 10});
        w.SetContinuousPhysics(continuous);
        w.SetSubStepping(world.subStepping);
        if (world.listener) w.SetContactListener(world.listener);
        if (world.filter) w.SetContactFilter(world.filter);
        addRoom(w);
        addPile(w, world.pile, 19);
        if (world.paddles) addPaddles(w);
        throwSmall(w, world.thrown, world.speed, world.bullets);
        if (world.fastSensor) addBody(w, b2_dynamicBody, {0, -10}, circle(0.3f), {120, 40}, true, true);
        for (int step = 0; step < world.steps; ++step) {
            if (world.beforeStep) world.beforeStep(w, step);
            w.Step(kStep, 8, 3);
        }
        digests.push_back({world.name, worldDigest(w)});
    }
    return digests;
}
