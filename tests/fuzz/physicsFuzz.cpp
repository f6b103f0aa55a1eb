// Random sequences of every public call of the physics addon and of the toolkit's setters and
// string utilities, with the values a careless or hostile caller could pass: NaN, infinities,
// denormals, huge and negative numbers. What must hold after every call: no sanitizer report, no
// Box2D assert, every body finite, and a body inside the walls before a step still inside after.
// A broken rule aborts with a line saying which, so libFuzzer keeps the input.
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

#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofUtils.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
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

void run(Choices& in) {
    auto physics = std::make_unique<ofxPhysicsWorld>();
    // Declared after the world, so that they go first, as in the sandbox; a choice below ends the
    // world before them too.
    std::vector<std::unique_ptr<ofxPhysicsCircle>> circles;
    std::vector<std::unique_ptr<ofxPhysicsRect>> boxes;
    // A first byte divisible by 4 skips the setup, and so does an empty input. The calls that
    // follow then meet a world on which init has not been called.
    if (in.byte() % 4) sandboxSetup(*physics);
    int steps = 0;

    // Every turn consumes at least its choice byte, so the loop ends. An input that stops in the
    // middle of a call still completes it, with zeros for the rest.
    while (in.more()) {
        const uint8_t op = in.byte();
        const char* what = "a call";
        // Taken afresh each turn because choice 1 replaces the world. After that replacement this
        // reference dangles, so the rest of that turn must go through physics instead.
        ofxPhysicsWorld& w = *physics;
        // Choices with several labels come up more often: updates hold three of the forty, mouse
        // calls seven. Renumbering a case changes what the saved inputs do.
        switch (op % 40) {
        case 0:
            what = "init";
            w.init();
            break;
        case 1:
            what = "the world ended before its shapes";
            // The new world is built before the old one is destroyed. The shapes stay in their
            // vectors, so later choices draw, move, set up again or delete them after their world
            // has gone.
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
            // Asks for 1 to 8 steps, but the running total stops at the limit, after which this
            // choice does nothing. The walls are checked at each step, finiteness once after the
            // batch.
            for (int n = 1 + in.byte() % 8; n > 0 && steps < kMostSteps; --n, ++steps) step(w);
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
            // The names must stay in the order of the calls below. Byte 56 leaves 16 after the
            // modulo, so entry 3, ofNotifyMousePressed, is both reported and called.
            what = names[op % 40 - 13];
            if (op % 40 == 13) w.grabShapeDown(v[0], v[1], button);
            if (op % 40 == 14) w.grabShapeDragged(v[0], v[1], button);
            if (op % 40 == 15) w.grabShapeUp(v[0], v[1], button);
            if (op % 40 == 16) ofNotifyMousePressed(v[0], v[1], button);
            if (op % 40 == 17) ofNotifyMouseDragged(v[0], v[1], button);
            if (op % 40 == 18) ofNotifyMouseReleased(v[0], v[1], button);
            if (op % 40 == 19) ofNotifyMouseMoved(v[0], v[1]);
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
            // The circle is stored without setup, so shape calls can reach it before it has been
            // given a world. At the limit the choice does nothing.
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
                // A byte divisible by 8 passes a null world on purpose. The same shape can be
                // picked again, so setup also runs repeatedly on one object, possibly with a
                // different world.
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
                // 0 to 20 are the shared shape calls. 21 and 22 make shapeCall answer false, and
                // those go on to the calls only a box has.
                const int choice = in.byte() % 23;
                if (!shapeCall(in, *b, choice)) {
                    b->updateMesh();
                    if (!std::isfinite(b->getWidth()) || !std::isfinite(b->getHeight()))
                        broken("box size", "not finite");
                }
            }
            break;
        case 34:
            what = "a shape deleted";
            if (in.byte() % 2) {
                // Erasing destroys the shape at once, while the world may still be running or may
                // already have been replaced. Later shapes move down one place, so the same index
                // then picks a different one.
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
                auto c = std::make_unique<ofxPhysicsCircle>();
                c->setPhysics(3, 0.53f, 0.1f);
                // The radius comes from the toolkit's random generator, not from the input. It
                // still repeats on replay, because the generator is seeded at the start of every
                // input.
                c->setup(w.getWorld(), x, y, ofRandom(4, 20));
                circles.push_back(std::move(c));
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
        default:
            what = "a seed";
            ofSeedRandom(in.u32());
            break;
        }
        // Goes through physics, not w, since the world may have been replaced in this turn. The
        // name set by the case becomes the rule in the report, so a new case should set its own.
        expectFinite(physics->getWorld(), what);
    }
}

} // namespace

// C linkage keeps the name unmangled, which is how libFuzzer and the replay program find it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Each input starts from the same toolkit state, with its log lines formatted and dropped.
    static FILE* const nowhere = std::fopen("/dev/null", "w");
    ofSetLogStreams(nowhere, nowhere);
    // The most talkative level makes the messages of every level get formatted, so mistakes in
    // building them show up even though the text goes nowhere.
    ofSetLogLevel(OF_LOG_VERBOSE);
    ofSeedRandom(2024);
    // A frame is begun here because toolkit calls can draw circles and lines without the draw
    // choice ever coming up. The style settings after it undo what the previous input left in the
    // shared renderer.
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
