// Random sequences of every public call of the physics addon and of the toolkit that needs no
// window, with the values a careless or hostile caller could pass: NaN, infinities, denormals,
// huge and negative numbers; the public fields written straight; a contact listener acting from
// inside the world's step; event listeners that add, remove and notify while they are notified.
// What must hold after every call: no sanitizer report, no Box2D assert, every body finite, a
// body inside the walls before a step still inside after, a tessellation finite, and each event
// calling exactly the listeners its header promises. A broken rule aborts with a line saying
// which, so libFuzzer keeps the input.
#include <algorithm>
#include <array>
#include <box2d/box2d.h>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofPath.h"
#include "ofUtils.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsKeepInside.h"
#include "ofxPhysicsLanding.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsRoom.h"
#include "ofxPhysicsScale.h"
#include "ofxPhysicsWorld.h"

namespace {

// Prints the rule and the detail to stderr, then aborts. It never returns, so the checks below
// need no path for carrying on after a failure.
[[noreturn]] void broken(const char* rule, const std::string& detail) {
    std::fprintf(stderr, "physicsFuzz: %s: %s\n", rule, detail.c_str());
    std::abort();
}

// The input, read as a stream of choices; past its end every choice is 0.
class Choices {
  public:
    // Keeps two pointers into the caller's buffer and copies nothing, so the buffer must outlive
    // this object.
    Choices(const uint8_t* data, size_t size) : at(data), end(data + size) {}
    bool more() const { return at < end; }
    uint8_t byte() { return at < end ? *at++ : 0; }
    uint16_t u16() { return uint16_t(byte() | byte() << 8); }
    uint32_t u32() { return uint32_t(u16()) | uint32_t(u16()) << 16; }
    // A count of 0 gives 0 without reading a byte or dividing by zero, so a caller with an empty
    // container must not use the result. One byte chooses, so no more than 256 entries can be
    // reached: byte 31 with a count of 30 gives 1.
    size_t index(size_t count) { return count ? byte() % count : 0; }

    // A tag byte, then what it says: one of the values that break things, an ordinary one in
    // the window, a small one, or any bit pattern.
    float number() {
        // Past the end of the input the tag and the index are both 0, so the first entry is what
        // an exhausted stream yields. Keep 0.0f there, or short inputs will finish their last call
        // with some other value.
        static const float special[] = {
            0.0f,    -0.0f,   1.0f,     -1.0f,  NAN,    INFINITY, -INFINITY, FLT_MIN, -FLT_MIN,      1e-45f,
            -1e-45f, FLT_MAX, -FLT_MAX, 3e38f,  -3e38f, 1e30f,    1e-30f,    1e9f,    1e-9f,         1.26e6f,
            2e6f,    0.5f,    0.01f,    1e-10f, 0.05f,  0.1f,     20000.0f,  1e-20f,  b2_linearSlop, 42.7f};
        switch (byte() % 4) {
        case 0: return special[index(sizeof special / sizeof special[0])];
        // Gives whole numbers from -100 to 1399, so points fall inside the window and also a
        // little beyond each edge. A raw 1600 leaves 100 after the modulo and becomes 0.
        case 1: return float(u16() % 1500) - 100; // around a 1280 x 720 window
        // Signed hundredths, from -327.68 to 327.67, which suits sizes, speeds and material
        // values.
        case 2: return float(int16_t(u16())) / 100;
        default: {
            const uint32_t bits = u32();
            float f;
            // Copying the bytes is the defined way to reread an integer's bits as a float. Any
            // pattern can result, including NaNs with unusual payloads and denormals that the
            // table does not list.
            std::memcpy(&f, &bits, sizeof f);
            return f;
        }
        }
    }

    // Several, read in order (a call's arguments are read in no set order).
    template <size_t N> std::array<float, N> numbers() {
        std::array<float, N> values;
        for (float& v : values) v = number();
        return values;
    }

    // An odd tag picks from the table of boundary values, an even one takes any 32-bit pattern.
    // Past the end the tag is 0 and so are the bits, which again gives 0.
    int integer() {
        static const int special[] = {0, 1, -1, 2, 20, 40, 100, 1000, 10000, 10001, INT_MAX, INT_MIN, 1024, 1025};
        if (byte() % 2) return special[index(sizeof special / sizeof special[0])];
        return int(u32());
    }

  private:
    const uint8_t* at;
    const uint8_t* end;
};

std::string describe(const b2Body& b) {
    const b2Vec2 p = b.GetPosition();
    // Seven numbers of at most 12 characters in %g form, such as -3.40282e+38, plus about 50
    // characters of fixed text fit in 160. Widen the buffer when adding a field, since snprintf
    // cuts what does not fit.
    char text[160];
    std::snprintf(text, sizeof text, "a body at (%g, %g) m, angle %g, speed (%g, %g), spin %g, mass %g", double(p.x),
                  double(p.y), double(b.GetAngle()), double(b.GetLinearVelocity().x), double(b.GetLinearVelocity().y),
                  double(b.GetAngularVelocity()), double(b.GetMass()));
    return text;
}

// Walks the whole body list, static bodies and the walls included. A null world has nothing to
// check and passes, which happens when the input never initialised one.
void expectFinite(b2World* world, const char* after) {
    for (const b2Body* b = world ? world->GetBodyList() : nullptr; b; b = b->GetNext()) {
        // The centre of mass is checked besides the position because Box2D stores the two
        // separately, so one can go bad while the other still looks right.
        const b2Vec2 p = b->GetPosition(), c = b->GetWorldCenter(), v = b->GetLinearVelocity();
        for (float f :
             {p.x, p.y, c.x, c.y, v.x, v.y, b->GetAngle(), b->GetAngularVelocity(), b->GetMass(), b->GetInertia()}) {
            if (!std::isfinite(f)) broken(after, "not finite: " + describe(*b));
        }
    }
}

// The rectangle of the walls, metres, read off the wall body's four edges.
bool wallRectangle(const ofxPhysicsWorld& physics, b2AABB& box) {
    // With no wall body, or one without fixtures, the answer is false and the box keeps the
    // caller's values.
    if (!physics.groundBody) return false;
    bool first = true;
    for (const b2Fixture* f = physics.groundBody->GetFixtureList(); f; f = f->GetNext()) {
        // The cast is unchecked, so it holds only while every fixture on the wall body is an edge.
        // Another kind of shape there would be read as the wrong type.
        const auto* edge = static_cast<const b2EdgeShape*>(f->GetShape());
        for (const b2Vec2& v : {edge->m_vertex1, edge->m_vertex2}) {
            // The first vertex seeds both corners, so the result does not depend on what the box
            // held before. Edges (2,3)-(9,3) and (9,3)-(9,7) give a lower bound of (2,3) and an
            // upper bound of (9,7).
            if (first) box.lowerBound = box.upperBound = v;
            box.lowerBound = b2Min(box.lowerBound, v);
            box.upperBound = b2Max(box.upperBound, v);
            first = false;
        }
    }
    return !first;
}

// The borders count as inside, and only the body's position is tested, not the extent of its
// shape. A NaN coordinate fails every comparison and so counts as outside.
bool inside(const b2AABB& box, const b2Vec2& p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y && p.y <= box.upperBound.y;
}

// One update, with the walls' promise checked: what was inside stays inside.
void step(ofxPhysicsWorld& physics) {
    b2AABB walls;
    walls.lowerBound.SetZero();
    walls.upperBound.SetZero();
    std::vector<const b2Body*> within;
    // The rectangle is measured before the update and used again after it, so both tests are
    // against the same walls. Without a world or walls the list stays empty and the update runs
    // unchecked.
    const bool hasWalls = physics.getWorld() && wallRectangle(physics, walls);
    for (const b2Body* b = hasWalls ? physics.getWorld()->GetBodyList() : nullptr; b; b = b->GetNext()) {
        // Static bodies are left out, and so are bodies already outside, since the rule only
        // covers what starts within. The pointers are read again after the update, which relies on
        // the update destroying no body.
        if (b->GetType() == b2_dynamicBody && inside(walls, b->GetPosition())) within.push_back(b);
    }
    physics.update();
    for (const b2Body* b : within) {
        if (!inside(walls, b->GetPosition())) broken("update", "left the walls: " + describe(*b));
    }
}

void expectLanding(const ofxPhysicsLanding& landing, const char* which) {
    if (landing.bodies < 0 || !std::isfinite(landing.filled) || !std::isfinite(landing.reach)) {
        broken(which, "answered " + std::to_string(landing.bodies) + " bodies, filled " +
                          std::to_string(landing.filled) + ", reach " + std::to_string(landing.reach));
    }
}

void expectText(const std::string& text, float value, int precision) {
    // NaN and the infinities have no decimal digits to count, so for them it is enough that the
    // conversion returned.
    if (!std::isfinite(value)) return;
    // Exactly the digits asked for after the point, up to a float's last, and none cut.
    const size_t digits = size_t(std::clamp(precision, 0, ofToStringMaxPrecision));
    // Text without a point counts as 0 digits. For "3.14" the point is at 1 and the size is 4,
    // which leaves 2. A negative precision was clamped to 0 above, so it expects no point at all
    // or nothing after it.
    const size_t point = text.find('.');
    const size_t after = point == std::string::npos ? 0 : text.size() - point - 1;
    if (after != digits) broken("ofToString", std::to_string(after) + " digits after the point in " + text);
    const double read = std::strtod(text.c_str(), nullptr);
    // The added 1 covers rounding at low precision, where 2.7 may be written as "3". The relative
    // part covers large values, where a float's own digits run out: at 1e9 the allowance is 1001.
    if (std::fabs(read - double(value)) > std::fabs(double(value)) * 1e-6 + 1)
        broken("ofToString", text + " is not " + std::to_string(value));
}

// The shape limit applies to circles and boxes separately, so an input can hold 48 in all. The
// step limit is for the whole input, not for one update choice; together they bound the time a
// long input can take.
constexpr size_t kMostShapes = 24;
constexpr int kMostSteps = 240;

// Null when there are none, in which case no byte is consumed. The pointer stays good only until
// that shape is erased from the vector.
template <class Shape> Shape* pick(Choices& in, std::vector<std::unique_ptr<Shape>>& shapes) {
    if (shapes.empty()) return nullptr;
    return shapes[in.index(shapes.size())].get();
}

// The shape interface, on a circle or a box: a choice, then four numbers, which each call takes
// from the front (read first, since a call's arguments are read in no set order). True when the
// choice was one of these.
bool shapeCall(Choices& in, ofxPhysicsShape& s, int choice) {
    // The four numbers are consumed whatever the choice, even by calls that use none and by
    // choices that end in false. Flags and filter bits are read after them. Changing this order
    // changes what every saved input means.
    const auto v = in.numbers<4>();
    switch (choice) {
    case 0: s.setPhysics(v[0], v[1], v[2]); break;
    case 1: s.setDensity(v[0]); break;
    case 2: s.setBounce(v[0]); break;
    case 3: s.setFriction(v[0]); break;
    case 4: s.enableGravity(in.byte() % 2); break;
    case 5: s.setFixedRotation(in.byte() % 2); break;
    case 6: s.setRotationFriction(v[0]); break;
    case 7: {
        b2Filter filter;
        filter.categoryBits = in.u16();
        filter.maskBits = in.u16();
        filter.groupIndex = int16_t(in.u16());
        s.setFilterData(filter);
        break;
    }
    case 8: s.setPosition(v[0], v[1]); break;
    case 9: s.setPosition(ofVec2f(v[0], v[1])); break;
    case 10: s.setVelocity(v[0], v[1]); break;
    case 11: s.setDamping(v[0]); break;
    case 12: s.setDamping(v[0], v[1]); break;
    case 13: s.addForce(ofVec2f(v[0], v[1]), v[2]); break;
    case 14: s.addImpulseForce(ofVec2f(v[0], v[1]), ofVec2f(v[2], v[3])); break;
    case 15: s.addRepulsionForce(ofVec2f(v[0], v[1]), v[2], v[3]); break;
    case 16: s.destroy(); break;
    case 17: s.draw(); break;
    case 18: {
        const ofVec2f p = s.getPosition();
        const float r = s.getRotation();
        // Finite answers are demanded only when there is a body. Without one the getters must
        // merely return, and isSleeping is not called.
        if (s.isBody() && (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(r)))
            broken("getPosition", "not finite");
        if (s.isBody()) (void)s.isSleeping();
        (void)s.getWorld();
        break;
    }
    case 19: s.update(); break;
    case 20: s.setVelocity(ofVec2f(v[0], v[1])); break;
    default: return false;
    }
    return true;
}

// The toolkit's setters and string utilities.
void toolkitCall(Choices& in) {
    const int choice = in.byte() % 14;
    // A braced list is evaluated left to right, unlike a call's arguments. All integers and floats
    // are read before the switch, so every choice here consumes the input in the same layout.
    const int i[4] = {in.integer(), in.integer(), in.integer(), in.integer()}; // read in order
    const auto v = in.numbers<4>();
    switch (choice) {
    case 0: ofSetColor(i[0], i[1], i[2]); break;
    case 1: ofSetColor(i[0], i[1], i[2], i[3]); break;
    case 2: ofSetHexColor(i[0]); break;
    case 3: i[0] % 2 ? ofFill() : ofNoFill(); break;
    case 4: ofSetLineWidth(v[0]); break;
    case 5: ofSetCircleResolution(i[0]); break;
    case 6: ofBackground(i[0], i[1]); break;
    case 7: ofCircle(v[0], v[1], v[2]); break;
    case 8: ofLine(v[0], v[1], v[2], v[3]); break;
    case 9: expectText(ofToString(v[0], i[0]), v[0], i[0]); break;
    case 10:
        if (ofToString(i[0]) != std::to_string(i[0])) broken("ofToString", "an int written otherwise");
        break;
    case 11: {
        const float a = v[0], b = v[1], r = ofRandom(a, b);
        const float lo = std::fmin(a, b), hi = std::fmax(a, b);
        // fmin and fmax ignore a single NaN, which makes lo and hi equal, so lo < hi skips that
        // case. The finite difference skips ranges too wide for a float, such as -FLT_MAX to
        // FLT_MAX. The bounds may come in either order: 5 and 2 must give a value from 2 up to but
        // not including 5.
        if (std::isfinite(lo) && std::isfinite(hi) && std::isfinite(hi - lo) && lo < hi && !(r >= lo && r < hi))
            broken("ofRandom", std::to_string(r) + " outside [" + std::to_string(lo) + ", " + std::to_string(hi) + ")");
        break;
    }
    case 12: ofSeedRandom(unsigned(i[0])); break;
    default: {
        // The mask gives 0 to 3 for negative integers too, -1 becoming 3. Pushes and pops are
        // chosen independently, so pops with nothing pushed and pushes never popped both occur.
        const int mode = i[0] & 3;
        if (mode == 0) ofPushStyle();
        if (mode == 1) ofPopStyle();
        if (mode == 2) ofPushMatrix();
        if (mode == 3) ofPopMatrix();
        break;
    }
    }
}

// What the sandbox itself does at setup, so that most inputs start from a world with walls.
void sandboxSetup(ofxPhysicsWorld& physics) {
    physics.init();
    physics.setGravity(0, -20);
    physics.createBounds(0, 0, 1280, 720);
    physics.setFPS(60);
    physics.registerGrabbing();
}

// What one input plays with. The world is declared first, so that the shapes go before it, as in
// the sandbox; a choice ends the world before them too.
struct Scene {
    std::unique_ptr<ofxPhysicsWorld> physics = std::make_unique<ofxPhysicsWorld>();
    std::vector<std::unique_ptr<ofxPhysicsCircle>> circles;
    std::vector<std::unique_ptr<ofxPhysicsRect>> boxes;
    std::vector<const ofxPhysicsRect*> sizedStraight; // boxes whose half sizes were written, not set up
    int steps = 0;
};

void newCircleAt(Scene& scene, float x, float y) {
    if (scene.circles.size() >= kMostShapes) return;
    auto c = std::make_unique<ofxPhysicsCircle>();
    c->setPhysics(3, 0.53f, 0.1f);
    c->setup(scene.physics->getWorld(), x, y, ofRandom(4, 20));
    scene.circles.push_back(std::move(c));
}

void deleteShape(Scene& scene, bool circle, size_t which) {
    if (circle && !scene.circles.empty())
        scene.circles.erase(scene.circles.begin() + long(which % scene.circles.size()));
    if (!circle && !scene.boxes.empty()) scene.boxes.erase(scene.boxes.begin() + long(which % scene.boxes.size()));
}

ofxPhysicsShape* anyShape(Scene& scene, size_t which) {
    const size_t count = scene.circles.size() + scene.boxes.size();
    if (!count) return nullptr;
    which %= count;
    if (which < scene.circles.size()) return scene.circles[which].get();
    return scene.boxes[which - scene.circles.size()].get();
}

// What a caller's b2ContactListener does from inside the world's step, in turns: every call the
// addon makes refuses or does what it says, and the step goes on. Ending the world itself there
// is left out: that is a fatal mistake, said so before it aborts.
class ContactScript : public b2ContactListener {
  public:
    explicit ContactScript(Scene& s) : scene(s) {}

    // Reads up to four actions and the callbacks that play them, and listens to world.
    void install(Choices& in, b2World& world) {
        actions.clear();
        for (int n = 1 + in.byte() % 4; n > 0; --n) actions.push_back({in.byte(), in.byte(), in.numbers<4>()});
        callbacks = in.byte();
        world.SetContactListener(this);
    }
    void beforeStep() { acted = 0; }

    void BeginContact(b2Contact* c) override { act(1, c); }
    void EndContact(b2Contact* c) override { act(2, c); }
    void PreSolve(b2Contact* c, const b2Manifold*) override { act(4, c); }
    void PostSolve(b2Contact* c, const b2ContactImpulse*) override { act(8, c); }

  private:
    struct Action {
        uint8_t what, target;
        std::array<float, 4> v;
    };
    static constexpr int kMostPerStep = 32;

    void act(uint8_t callback, b2Contact* contact) {
        // Also called as a body goes (EndContact), outside any step: only the step's calls count here.
        if (!contact->GetFixtureA()->GetBody()->GetWorld()->IsLocked()) return;
        if (!(callbacks & callback) || actions.empty() || acted >= kMostPerStep) return;
        const Action& a = actions[size_t(acted++) % actions.size()];
        ofxPhysicsWorld& w = *scene.physics;
        ofxPhysicsShape* shape = anyShape(scene, a.target);
        const b2Vec2 at = contact->GetFixtureA()->GetBody()->GetPosition();
        switch (a.what % 16) {
        case 0: newCircleAt(scene, at.x * kPixelsPerMetre, at.y * kPixelsPerMetre); break;
        case 1:
            if (shape) shape->destroy();
            break;
        case 2: deleteShape(scene, a.target % 2, a.target / 2); break;
        case 3: w.update(); break;
        case 4: w.init(); break;
        case 5: w.createBounds(a.v[0], a.v[1], a.v[2], a.v[3]); break;
        case 6: w.grabShapeDown(a.v[0], a.v[1], 0); break;
        case 7: w.grabShapeDragged(a.v[0], a.v[1], 0); break;
        case 8: w.grabShapeUp(a.v[0], a.v[1], 0); break;
        case 9: ofNotifyMousePressed(a.v[0], a.v[1], 0); break;
        case 10:
            if (shape) shape->setPosition(a.v[0], a.v[1]);
            break;
        case 11:
            if (shape) shape->addImpulseForce(ofVec2f(a.v[0], a.v[1]), ofVec2f(a.v[2], a.v[3]));
            break;
        case 12: expectLanding(w.landingForCircle(a.v[0], a.v[1], a.v[2]), "landingForCircle in a step"); break;
        case 13: w.setGravity(a.v[0], a.v[1]); break;
        case 14:
            if (!scene.circles.empty())
                scene.circles[a.target % scene.circles.size()]->setup(w.getWorld(), a.v[0], a.v[1], a.v[2]);
            break;
        default:
            if (shape) {
                b2Filter filter;
                filter.maskBits = uint16_t(a.target);
                shape->setFilterData(filter);
            }
            break;
        }
    }

    Scene& scene;
    std::vector<Action> actions;
    uint8_t callbacks = 0; // which of the four play an action: a bit each, in their order above
    int acted = 0;
};

// Listeners of the core events, as an app's or another addon's, that act on the scene while the
// world's own grab listeners are notified beside them: ending the world or its shapes, or
// notifying again. What a step must not do (end its own world) they leave out there.
class CoreListener {
  public:
    CoreListener(Scene& s, Choices& c) : scene(s), in(c) {}
    ~CoreListener() { removeAll(); }
    CoreListener(const CoreListener&) = delete;
    CoreListener& operator=(const CoreListener&) = delete;

    void listen(int which, int order) {
        ofCoreEvents& e = ofEvents();
        switch (which % 8) {
        case 0: ofAddListener(e.mousePressed, this, &CoreListener::onMouse, order); break;
        case 1: ofAddListener(e.mouseDragged, this, &CoreListener::onMouse, order); break;
        case 2: ofAddListener(e.mouseReleased, this, &CoreListener::onMouse, order); break;
        case 3: ofAddListener(e.keyPressed, this, &CoreListener::onKey, order); break;
        case 4: ofAddListener(e.mouseScrolled, this, &CoreListener::onMouse, order); break;
        case 5: ofAddListener(e.windowResized, this, &CoreListener::onResize, order); break;
        case 6: ofAddListener(e.fileDragEvent, this, &CoreListener::onDrag, order); break;
        default: ofAddListener(e.messageEvent, this, &CoreListener::onMessage, order); break;
        }
    }
    void onMouse(ofMouseEventArgs&) { act(); }
    void onKey(ofKeyEventArgs&) { act(); }
    void onResize(ofResizeEventArgs&) { act(); }
    void onDrag(ofDragInfo&) { act(); }
    void onMessage(ofMessage&) { act(); }

  private:
    void removeAll() {
        ofCoreEvents& e = ofEvents();
        ofRemoveListener(e.mousePressed, this, &CoreListener::onMouse);
        ofRemoveListener(e.mouseDragged, this, &CoreListener::onMouse);
        ofRemoveListener(e.mouseReleased, this, &CoreListener::onMouse);
        ofRemoveListener(e.keyPressed, this, &CoreListener::onKey);
        ofRemoveListener(e.mouseScrolled, this, &CoreListener::onMouse);
        ofRemoveListener(e.windowResized, this, &CoreListener::onResize);
        ofRemoveListener(e.fileDragEvent, this, &CoreListener::onDrag);
        ofRemoveListener(e.messageEvent, this, &CoreListener::onMessage);
    }
    void act() {
        if (depth >= 2) return;
        ++depth;
        const b2World* world = scene.physics->getWorld();
        const bool inStep = world && world->IsLocked();
        switch (in.byte() % 8) {
        case 1:
            if (inStep) break;
            scene.physics = std::make_unique<ofxPhysicsWorld>();
            if (in.byte() % 2) sandboxSetup(*scene.physics);
            break;
        case 2: scene.physics->init(); break;
        case 3: scene.physics->registerGrabbing(); break;
        case 4: {
            const bool circle = in.byte() % 2;
            deleteShape(scene, circle, in.byte());
            break;
        }
        case 5: {
            const auto v = in.numbers<2>();
            ofNotifyMousePressed(v[0], v[1], 0);
            break;
        }
        case 6: {
            const auto v = in.numbers<2>();
            ofNotifyMouseReleased(v[0], v[1], 0);
            break;
        }
        case 7: removeAll(); break;
        default: break;
        }
        --depth;
    }

    Scene& scene;
    Choices& in;
    int depth = 0;
};

// Listeners of one event that add, remove and notify while they are notified, checked against
// what ofEvent's header promises: a listener removed during a notification is not called in it
// any more, one added (or removed and added back) only from the next notification on, one only
// added again in its turn as before, and every other one that was there at its start is called
// once, in order.
class ListenerPool {
  public:
    explicit ListenerPool(Choices& c) : in(c) {
        for (int i = 0; i < kCount; ++i) members[size_t(i)] = {this, i};
    }
    ~ListenerPool() {
        for (Member& m : members) event.remove(&m, &Member::onEvent);
    }
    ListenerPool(const ListenerPool&) = delete;
    ListenerPool& operator=(const ListenerPool&) = delete;

    void add(int id, int order) {
        // One only added again keeps its turn in a notification running; a new one has none there.
        const bool again = drop(id);
        if (!again) touch(id);
        auto at = registered.begin();
        while (at != registered.end() && at->second <= order) ++at;
        registered.insert(at, {id, order});
        event.add(&members[size_t(id)], &Member::onEvent, order);
    }
    void remove(int id) {
        drop(id);
        touch(id);
        event.remove(&members[size_t(id)], &Member::onEvent);
    }
    void notify(int depth) {
        Notification n;
        for (const auto& r : registered) n.snapshot.push_back(r.first);
        notifications.push_back(n);
        int args = depth;
        event.notify(args);
        const Notification& done = notifications.back();
        for (int id : done.snapshot) {
            if (!done.called[size_t(id)] && !done.touched[size_t(id)])
                broken("ofEvent", "listener " + std::to_string(id) + ", there throughout, was not called");
        }
        notifications.pop_back();
    }

  private:
    static constexpr int kCount = 6;
    struct Member {
        ListenerPool* pool = nullptr;
        int id = 0;
        void onEvent(int& depth) { pool->called(id, depth); }
    };
    struct Notification {
        std::vector<int> snapshot; // the listeners at its start, in their order
        std::array<bool, kCount> touched{}, called{};
        size_t next = 0; // where in snapshot the next call may come from
    };

    // Whether id was there.
    bool drop(int id) {
        for (auto it = registered.begin(); it != registered.end(); ++it) {
            if (it->first == id) {
                registered.erase(it);
                return true;
            }
        }
        return false;
    }
    void touch(int id) {
        for (Notification& n : notifications) n.touched[size_t(id)] = true;
    }
    void called(int id, int depth) {
        Notification& n = notifications.back();
        size_t at = n.next;
        while (at < n.snapshot.size() && n.snapshot[at] != id) ++at;
        if (at == n.snapshot.size())
            broken("ofEvent", "listener " + std::to_string(id) + " called out of its turn, or not there at the start");
        if (n.touched[size_t(id)])
            broken("ofEvent",
                   "listener " + std::to_string(id) + ", removed or newly added during the notification, called in it");
        n.next = at + 1;
        n.called[size_t(id)] = true;
        switch (in.byte() % 6) {
        case 1: remove(in.byte() % kCount); break;
        case 2: {
            const int other = in.byte() % kCount;
            add(other, kOrders[in.byte() % 4]);
            break;
        }
        case 3:
            if (depth < 3) notify(depth + 1);
            break;
        case 4: remove(id); break;
        case 5: add(id, kOrders[in.byte() % 4]); break;
        default: break;
        }
    }

    static constexpr int kOrders[4] = {-1, 0, 1, 100};
    Choices& in;
    ofEvent<int> event;
    std::array<Member, kCount> members;
    std::vector<std::pair<int, int>> registered; // id and order, as the event should hold them
    std::vector<Notification> notifications;     // those running, the innermost last
};

// A caller's own outline for landingFor, ofxPhysicsRoom and ofxPhysicsLanding: a circle, a box
// placed and turned in its own frame, or an edge (which they leave out).
struct OwnShape {
    b2CircleShape circle;
    b2PolygonShape polygon;
    b2EdgeShape edge;
    const b2Shape* shape = &circle;

    explicit OwnShape(Choices& in) {
        const int kind = in.byte() % 3;
        const auto v = in.numbers<5>();
        if (kind == 0) {
            circle.m_radius = v[0];
            circle.m_p.Set(v[1], v[2]);
        } else if (kind == 1) {
            polygon.SetAsBox(v[0], v[1], b2Vec2(v[2], v[3]), v[4]);
            shape = &polygon;
        } else {
            edge.SetTwoSided(b2Vec2(v[0], v[1]), b2Vec2(v[2], v[3]));
            shape = &edge;
        }
    }
};

b2AABB roomOf(const std::array<float, 4>& v) {
    b2AABB room;
    room.lowerBound.Set(v[0], v[1]);
    room.upperBound.Set(v[2], v[3]);
    return room;
}

// A room these calls can answer for: finite corners, in order, of a finite area above 0.
bool ordinary(const b2AABB& room) {
    const float w = room.upperBound.x - room.lowerBound.x, h = room.upperBound.y - room.lowerBound.y;
    return std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0 && std::isfinite(w * h) && w * h > 0;
}

// ofxPhysicsRoom, ofxPhysicsLanding::find and ofxPhysicsKeepInside called straight, as their
// installed headers allow, with rooms of any corners.
void roomCall(Choices& in, Scene& scene) {
    b2World* world = scene.physics->getWorld();
    const int choice = in.byte() % 5;
    const b2AABB room = roomOf(in.numbers<4>());
    if (choice == 0) {
        const OwnShape own(in);
        (void)ofxPhysicsRoom::area(*own.shape);
        (void)ofxPhysicsRoom::area(room);
        return;
    }
    if (!world) return;
    switch (choice) {
    case 1: {
        const float filled = ofxPhysicsRoom::filled(*world, room);
        if (ordinary(room) && !(filled >= 0 && std::isfinite(filled)))
            broken("ofxPhysicsRoom::filled", "answered " + std::to_string(filled));
        break;
    }
    case 2: {
        const auto p = in.numbers<2>();
        const float reach = ofxPhysicsRoom::reach(*world, room, b2Vec2(p[0], p[1]));
        if (ordinary(room) && !(reach >= 0 && reach <= 1))
            broken("ofxPhysicsRoom::reach", "answered " + std::to_string(reach));
        break;
    }
    case 3: {
        const OwnShape own(in);
        const auto c = in.numbers<2>();
        expectLanding(ofxPhysicsLanding::find(*world, *own.shape, b2Vec2(c[0], c[1]), in.byte() % 2 ? &room : nullptr),
                      "ofxPhysicsLanding::find");
        break;
    }
    default: {
        // Around a step of the world's own, as the header says.
        if (scene.steps >= kMostSteps) break;
        ++scene.steps;
        ofxPhysicsKeepInside keep;
        keep.remember(*world, room);
        world->Step(1.0f / 60, 8, 3);
        keep.putBack();
        break;
    }
    }
}

// The public fields of a shape, of the world and of a shape's size, written straight.
void shapeFieldWrite(Choices& in, Scene& scene) {
    ofxPhysicsShape* s = anyShape(scene, in.byte());
    const int field = in.byte() % 20;
    const auto v = in.numbers<2>();
    const uint8_t bits = in.byte();
    if (!s) return;
    b2BodyDef& def = s->bodyDef;
    switch (field) {
    case 0: def.angle = v[0]; break;
    case 1: def.linearVelocity.Set(v[0], v[1]); break;
    case 2: def.angularVelocity = v[0]; break;
    case 3: def.linearDamping = v[0]; break;
    case 4: def.angularDamping = v[0]; break;
    case 5: def.gravityScale = v[0]; break;
    case 6: def.position.Set(v[0], v[1]); break;
    case 7: def.type = b2BodyType(bits % 3); break;
    case 8:
        def.fixedRotation = bits & 1;
        def.bullet = bits & 2;
        def.awake = bits & 4;
        def.allowSleep = bits & 8;
        def.enabled = bits & 16;
        break;
    case 9: s->fixtureDef.density = v[0]; break;
    case 10: s->fixtureDef.friction = v[0]; break;
    case 11: s->fixtureDef.restitution = v[0]; break;
    case 12: s->fixtureDef.restitutionThreshold = v[0]; break;
    case 13: s->fixtureDef.isSensor = bits & 1; break;
    case 14:
        s->fixtureDef.filter.categoryBits = uint16_t(bits * 257);
        s->fixtureDef.filter.groupIndex = int16_t(int8_t(bits));
        break;
    case 15: s->density = v[0]; break;
    case 16: s->bounce = v[0]; break;
    default: s->friction = v[0]; break;
    }
}

void sizeFieldWrite(Choices& in, Scene& scene) {
    const bool circle = in.byte() % 2;
    const size_t which = in.byte();
    const auto v = in.numbers<2>();
    if (circle && !scene.circles.empty()) {
        ofxPhysicsCircle& c = *scene.circles[which % scene.circles.size()];
        c.radius = v[0];
        c.draw();
    } else if (!circle && !scene.boxes.empty()) {
        ofxPhysicsRect& b = *scene.boxes[which % scene.boxes.size()];
        b.halfWidth = v[0];
        b.halfHeight = v[1];
        scene.sizedStraight.push_back(&b);
        b.updateMesh();
        b.draw();
        (void)b.getWidth();
        (void)b.getHeight();
    }
}

void worldFieldWrite(Choices& in, ofxPhysicsWorld& w) {
    const auto v = in.numbers<3>();
    const uint8_t bits = in.byte();
    if (bits & 1) w.gravity = ofVec3f(v[0], v[1], v[2]);
    if (bits & 2) w.allowSleeping = bits & 4;
    if (bits & 8) w.grabbingEnabled = bits & 16;
    if (bits & 32) w.init();
}

// Text of any bytes, up to most.
std::string text(Choices& in, size_t most) {
    std::string t(in.u16() % (most + 1), ' ');
    for (char& c : t) c = char(in.byte());
    return t;
}

// ofPath, the matrix calls and bitmap text, each drawn through the renderer.
void drawingCall(Choices& in, ofPath& path) {
    const int choice = in.byte() % 10;
    const auto v = in.numbers<4>();
    switch (choice) {
    case 0: path.moveTo(ofPoint(v[0], v[1], v[2])); break;
    case 1: path.lineTo(ofPoint(v[0], v[1], v[2])); break;
    case 2: path.close(); break;
    case 3: path.clear(); break;
    case 4: {
        const ofMesh& mesh = path.getTessellation();
        for (const ofVec3f& p : mesh.getVertices()) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                broken("ofPath::getTessellation", "a vertex not finite");
        }
        for (ofIndexType i : mesh.getIndices()) {
            if (i >= mesh.getNumVertices()) broken("ofPath::getTessellation", "an index past the vertices");
        }
        mesh.draw(OF_MESH_FILL);
        break;
    }
    case 5: ofTranslate(v[0], v[1], v[2]); break;
    case 6: ofTranslate(ofPoint(v[0], v[1])); break;
    case 7: ofRotate(v[0]); break;
    case 8: ofRotate(v[0], v[1], v[2], v[3]); break;
    default: ofDrawBitmapString(text(in, 2048), v[0], v[1]); break;
    }
}

// The notifications no other call reaches: keys, scrolls, the cursor entering and leaving, a
// resize, dropped files, messages and touches.
void notifyCall(Choices& in) {
    const int choice = in.byte() % 9;
    const int key = in.integer();
    const auto v = in.numbers<4>();
    switch (choice) {
    case 0: ofNotifyKeyPressed(key); break;
    case 1: ofNotifyKeyReleased(key); break;
    case 2: ofNotifyMouseScrolled(v[0], v[1], v[2], v[3]); break;
    case 3: ofNotifyMouseEntered(v[0], v[1]); break;
    case 4: ofNotifyMouseExited(v[0], v[1]); break;
    case 5: ofNotifyWindowResized(key, in.integer()); break;
    case 6: {
        ofDragInfo info;
        for (int n = in.byte() % 4; n > 0; --n) info.files.push_back(text(in, 256));
        info.position = ofVec2f(v[0], v[1]);
        ofNotifyDragEvent(std::move(info));
        break;
    }
    case 7: ofSendMessage(text(in, 512)); break;
    default: {
        ofTouchEventArgs touch;
        touch.id = key;
        touch.x = v[0];
        touch.y = v[1];
        ofCoreEvents& e = ofEvents();
        ofEvent<ofTouchEventArgs>* events[] = {&e.touchDown, &e.touchMoved, &e.touchUp, &e.touchDoubleTap,
                                               &e.touchCancelled};
        events[in.byte() % 5]->notify(touch);
        break;
    }
    }
}

void run(Choices& in) {
    Scene scene;
    ContactScript contacts(scene);
    CoreListener listener(scene, in);
    ListenerPool pool(in);
    ofBaseApp app; // its entry points, which keep the mouse's place as ints
    ofPath path;
    auto& physics = scene.physics;
    auto& circles = scene.circles;
    auto& boxes = scene.boxes;
    if (in.byte() % 4) sandboxSetup(*physics);

    while (in.more()) {
        const uint8_t op = in.byte();
        const char* what = "a call";
        ofxPhysicsWorld& w = *physics;
        switch (op % 64) {
        case 0:
            what = "init";
            w.init();
            break;
        case 1:
            what = "the world ended before its shapes";
            physics = std::make_unique<ofxPhysicsWorld>();
            if (in.byte() % 2) sandboxSetup(*physics);
            break;
        case 2: {
            what = "setGravity";
            const auto v = in.numbers<2>();
            w.setGravity(v[0], v[1]);
            break;
        }
        case 3:
            what = "setFPS";
            w.setFPS(in.number());
            break;
        case 4:
            what = "the fps member";
            w.fps = in.number();
            break;
        case 5: {
            what = "the iteration members";
            int& count = in.byte() % 2 ? w.velocityIterations : w.positionIterations;
            count = in.integer();
            break;
        }
        case 6: {
            what = "createBounds";
            const auto v = in.numbers<4>();
            w.createBounds(v[0], v[1], v[2], v[3]);
            break;
        }
        case 7:
        case 8:
        case 9: {
            what = "update";
            for (int n = 1 + in.byte() % 8; n > 0 && scene.steps < kMostSteps; --n, ++scene.steps) {
                contacts.beforeStep();
                step(w);
            }
            break;
        }
        case 10:
            what = "drawGround";
            w.drawGround();
            break;
        case 11:
            what = "the counts";
            if (w.getBodyCount() < 0 || w.getJointCount() < 0) broken("counts", "below 0");
            (void)w.getWorld();
            w.wakeupShapes();
            break;
        case 12:
            what = "registerGrabbing";
            w.registerGrabbing();
            break;
        case 13:
        case 14:
        case 15:
        case 16:
        case 17:
        case 18:
        case 19: {
            const auto v = in.numbers<2>();
            const int button = in.integer();
            const char* names[] = {"grabShapeDown",        "grabShapeDragged",     "grabShapeUp",
                                   "ofNotifyMousePressed", "ofNotifyMouseDragged", "ofNotifyMouseReleased",
                                   "ofNotifyMouseMoved"};
            what = names[op % 64 - 13];
            if (op % 64 == 13) w.grabShapeDown(v[0], v[1], button);
            if (op % 64 == 14) w.grabShapeDragged(v[0], v[1], button);
            if (op % 64 == 15) w.grabShapeUp(v[0], v[1], button);
            if (op % 64 == 16) ofNotifyMousePressed(v[0], v[1], button);
            if (op % 64 == 17) ofNotifyMouseDragged(v[0], v[1], button);
            if (op % 64 == 18) ofNotifyMouseReleased(v[0], v[1], button);
            if (op % 64 == 19) ofNotifyMouseMoved(v[0], v[1]);
            break;
        }
        case 20: {
            what = "landingForCircle";
            const float x = in.number(), y = in.number(), r = in.number();
            expectLanding(w.landingForCircle(x, y, r), what);
            break;
        }
        case 21: {
            what = "landingForBox";
            const float x = in.number(), y = in.number(), bw = in.number(), bh = in.number();
            expectLanding(w.landingForBox(x, y, bw, bh), what);
            break;
        }
        case 22:
            what = "a new circle";
            if (circles.size() < kMostShapes) circles.push_back(std::make_unique<ofxPhysicsCircle>());
            break;
        case 23:
            what = "a new box";
            if (boxes.size() < kMostShapes) boxes.push_back(std::make_unique<ofxPhysicsRect>());
            break;
        case 24:
        case 25:
            what = "ofxPhysicsCircle::setup";
            if (auto* c = pick(in, circles)) {
                const float x = in.number(), y = in.number(), r = in.number();
                c->setup(in.byte() % 8 ? w.getWorld() : nullptr, x, y, r);
            }
            break;
        case 26:
        case 27:
            what = "ofxPhysicsRect::setup";
            if (auto* b = pick(in, boxes)) {
                const float x = in.number(), y = in.number(), bw = in.number(), bh = in.number();
                b->setup(in.byte() % 8 ? w.getWorld() : nullptr, x, y, bw, bh);
            }
            break;
        case 28:
        case 29:
        case 30:
            what = "a circle's shape call";
            if (auto* c = pick(in, circles)) shapeCall(in, *c, in.byte() % 21);
            break;
        case 31:
        case 32:
        case 33:
            what = "a box's shape call";
            if (auto* b = pick(in, boxes)) {
                const int choice = in.byte() % 23;
                if (!shapeCall(in, *b, choice)) {
                    b->updateMesh();
                    const auto& straight = scene.sizedStraight;
                    if (std::find(straight.begin(), straight.end(), b) == straight.end() &&
                        (!std::isfinite(b->getWidth()) || !std::isfinite(b->getHeight())))
                        broken("box size", "not finite");
                }
            }
            break;
        case 34:
            what = "a shape deleted";
            if (in.byte() % 2) {
                if (!circles.empty()) circles.erase(circles.begin() + long(in.index(circles.size())));
            } else if (!boxes.empty()) {
                boxes.erase(boxes.begin() + long(in.index(boxes.size())));
            }
            break;
        case 35:
            what = "the sandbox's spawn";
            // c, b or a click at a point, as the sandbox makes them: material first, then setup.
            if (circles.size() < kMostShapes) {
                const float x = in.number(), y = in.number();
                newCircleAt(scene, x, y);
            }
            break;
        case 36:
        case 37:
            what = "a toolkit call";
            toolkitCall(in);
            break;
        case 38: {
            what = "draw";
            ofGetCurrentRenderer()->beginFrame(1280, 720, 1280, 720);
            for (auto& c : circles) c->draw();
            for (auto& b : boxes) b->draw();
            w.drawGround();
            ofGetCurrentRenderer()->flush();
            break;
        }
        case 40:
            what = "a contact listener acting inside the step";
            if (w.getWorld()) contacts.install(in, *w.getWorld());
            break;
        case 41:
            what = "a shape's public fields";
            shapeFieldWrite(in, scene);
            break;
        case 42:
            what = "a circle's radius or a box's half sizes";
            sizeFieldWrite(in, scene);
            break;
        case 43:
            what = "the world's public fields";
            worldFieldWrite(in, w);
            break;
        case 44: {
            what = "landingFor a shape of the caller's";
            const OwnShape own(in);
            const auto p = in.numbers<2>();
            expectLanding(w.landingFor(*own.shape, p[0], p[1]), what);
            break;
        }
        case 45:
            what = "ofxPhysicsRoom, ofxPhysicsLanding or ofxPhysicsKeepInside";
            roomCall(in, scene);
            break;
        case 46:
        case 47:
            what = "ofPath, the matrix or bitmap text";
            drawingCall(in, path);
            break;
        case 48:
            what = "a notification";
            notifyCall(in);
            break;
        case 49:
            what = "listeners adding, removing and notifying while notified";
            pool.notify(0);
            break;
        case 50: {
            what = "a listener of the pool added";
            const int id = in.byte();
            pool.add(id % 6, in.integer());
            break;
        }
        case 51: {
            what = "a core events' listener acting on the scene";
            const int which = in.byte();
            listener.listen(which, in.integer());
            break;
        }
        case 52:
            what = "an app's entry points on the core events, or off them";
            if (in.byte() % 2) {
                ofAddAppListeners(app);
            } else {
                ofRemoveAppListeners(app);
            }
            break;
        default:
            what = "a seed";
            ofSeedRandom(in.u32());
            break;
        }
        expectFinite(physics->getWorld(), what);
    }
    // The shapes go after the listener: their bodies' contacts end with them.
    if (b2World* world = physics->getWorld()) world->SetContactListener(nullptr);
    ofRemoveAppListeners(app);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the same toolkit state, with its log lines formatted and dropped.
    static FILE* const nowhere = std::fopen("/dev/null", "w");
    ofSetLogStreams(nowhere, nowhere);
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofSeedRandom(2024);
    ofSetTessellator(ofGetPlatform().tessellator); // as the window would: the boxes' outlines are filled
    ofGetCurrentRenderer()->beginFrame(1280, 720, 1280, 720);
    ofFill();
    ofSetColor(255, 255, 255);
    ofSetLineWidth(1);
    ofSetCircleResolution(20);
    Choices in(data, size);
    run(in);
    ofGetCurrentRenderer()->flush();
    return 0;
}
