/*
 * Checks what setting up a circle or a box leaves behind: the Box2D body and fixture in metres,
 * the shape's own fields and mesh in pixels, and the lines in the log. Geometry comes first, then
 * material, then the setups that are refused. The material tests are written once and run for both
 * kinds of shape, through a setUp function specialised for each. Material has to be set before
 * setup to reach the body being made, while filter data is set after it, on a fixture that exists.
 * The refusal tests look at the world, the log and the renderer's batch together, since a refused
 * setup must leave just one notice behind.
 */
#include <functional>
#include <string>

#include "PhysicsTestSupport.h"
#include "ofConstants.h"

namespace {

// Circles and boxes set up in a world without walls or gravity.
using ShapeSetup = PhysicsTest;

// ---- Geometry ------------------------------------------------------------------------------

TEST_F(ShapeSetup, CircleIsPlacedAndSizedInPixels) {
    ofxPhysicsCircle ball;
    ball.setPhysics(1, 0, 0);
    ball.setup(physics.getWorld(), 640, 360, 30);

    // An ASSERT, because the lines below dereference the body and would crash the whole program if
    // there were none.
    ASSERT_TRUE(ball.isBody());
    EXPECT_EQ(ball.getWorld(), physics.getWorld());
    // At 30 pixels to the metre, 640 / 30 = 21.333334 and 360 / 30 = 12; the radius of 30 pixels
    // becomes 1 m.
    EXPECT_FLOAT_EQ(ball.body->GetPosition().x, 21.333334f);
    EXPECT_FLOAT_EQ(ball.body->GetPosition().y, 12.0f);
    const b2Fixture* fixture = ball.body->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_circle);
    const auto* circle = static_cast<const b2CircleShape*>(fixture->GetShape());
    EXPECT_FLOAT_EQ(circle->m_radius, 1.0f);
    // The circle sits on the body's origin with no offset, so the body's position is the disc's
    // centre and turning the body does not move it.
    EXPECT_EQ(circle->m_p, b2Vec2(0, 0));
    EXPECT_EQ(ball.radius, 30);
    EXPECT_FLOAT_EQ(ball.getPosition().x, 640);
    EXPECT_FLOAT_EQ(ball.getPosition().y, 360);
}

// One box size in pixels; the name becomes the end of the test's name and stands for the case in a
// failure message.
struct BoxSize {
    const char* name;
    float w, h;
};
// Failures name the case rather than dumping its bytes.
void PrintTo(const BoxSize& size, std::ostream* os) { *os << size.name; }

// Each size runs as a test of its own, with a new world from PhysicsTest.
class BoxGeometry : public PhysicsTest, public ::testing::WithParamInterface<BoxSize> {};

TEST_P(BoxGeometry, BodyAndMeshMatchTheSizeInPixels) {
    const BoxSize size = GetParam();
    ofxPhysicsRect box;
    box.setPhysics(1, 0, 0);
    box.setup(physics.getWorld(), 300, 150, size.w, size.h);

    ASSERT_TRUE(box.isBody());
    EXPECT_EQ(box.body->GetPosition(), metres(300, 150));
    EXPECT_FLOAT_EQ(box.halfWidth, size.w / 2);
    EXPECT_FLOAT_EQ(box.halfHeight, size.h / 2);
    EXPECT_FLOAT_EQ(box.getWidth(), size.w);
    EXPECT_FLOAT_EQ(box.getHeight(), size.h);

    const b2Fixture* fixture = box.body->GetFixtureList();
    ASSERT_EQ(fixture->GetType(), b2Shape::e_polygon);
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    ASSERT_EQ(polygon->m_count, 4);
    // Absolute values are compared, so the test does not fix which corner comes first or which way
    // round they run. For the 12 x 6 box each corner is 6 / 30 = 0.2 m and 3 / 30 = 0.1 m from the
    // centre.
    for (int i = 0; i < polygon->m_count; ++i) {
        EXPECT_FLOAT_EQ(std::abs(polygon->m_vertices[i].x), size.w / 2 / kPixelsPerMetre);
        EXPECT_FLOAT_EQ(std::abs(polygon->m_vertices[i].y), size.h / 2 / kPixelsPerMetre);
    }

    // The mesh covers the box around (0, 0) once, with nothing outside it.
    const std::vector<ofVec3f>& vertices = box.mesh.getVertices();
    const std::vector<ofIndexType>& indices = box.mesh.getIndices();
    ASSERT_FALSE(vertices.empty());
    float minX = vertices[0].x, maxX = minX, minY = vertices[0].y, maxY = minY;
    for (const ofVec3f& v : vertices) {
        minX = std::min(minX, v.x);
        maxX = std::max(maxX, v.x);
        minY = std::min(minY, v.y);
        maxY = std::max(maxY, v.y);
    }
    EXPECT_FLOAT_EQ(minX, -size.w / 2);
    EXPECT_FLOAT_EQ(maxX, size.w / 2);
    EXPECT_FLOAT_EQ(minY, -size.h / 2);
    EXPECT_FLOAT_EQ(maxY, size.h / 2);

    // A mesh may list its triangles through indices or as plain runs of three vertices; both are
    // accepted here.
    const size_t corners = indices.empty() ? vertices.size() : indices.size();
    ASSERT_EQ(corners % 3, 0u);
    auto at = [&](size_t k) { return vertices.at(indices.empty() ? k : indices[k]); };
    double area = 0;
    // Adds up the triangles' areas by cross product, taking each as positive so that winding does
    // not matter. With the extents already pinned to the box, a gap makes the sum too small and an
    // overlap too large: 12 x 6 must give 72, within 0.072, as the tolerance grows with the box.
    for (size_t k = 0; k < corners; k += 3) {
        const ofVec3f a = at(k), b = at(k + 1), c = at(k + 2);
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2.0;
    }
    EXPECT_NEAR(area, double(size.w) * size.h, 1e-3 * size.w * size.h);
    EXPECT_EQ(box.mesh.getUsage(), OF_GL_STATIC_DRAW);
    // Pins the constant to OpenGL's own value for GL_STATIC_DRAW, as the line above would pass
    // whatever the constant was.
    EXPECT_EQ(box.mesh.getUsage(), 0x88E4);
}

// GoogleTest allows only letters, digits and underscores in these names, hence 1_5 for 1.5.
INSTANTIATE_TEST_SUITE_P(Sizes, BoxGeometry,
                         ::testing::Values(BoxSize{"wide_12x6", 12, 6}, BoxSize{"small_5x3", 5, 3},
                                           BoxSize{"sliver_1_5x200", 1.5f, 200}),
                         [](const auto& c) { return std::string(c.param.name); });

// halfWidth and halfHeight are public: a size written there that is not finite, or whose width
// is not (3e38 doubled), leaves the box with an empty mesh and one warning, where the tessellator
// used to crash. A size that is finite doubled still fills.
TEST_F(ShapeSetup, AMeshRebuiltFromASizeThatIsNotFiniteIsEmpty) {
    struct Size {
        float halfWidth, halfHeight;
        bool fills;
    };
    // The largest float is about 3.4028e38: 1.7e38 doubled is 3.4e38 and still fits, while 3e38
    // doubled overflows to infinity. Both signs and both sides are tried.
    const Size sizes[] = {{kNaN, 5, false},  {5, kNaN, false},   {kInf, 5, false}, {5, -kInf, false},
                          {3e38f, 5, false}, {5, -3e38f, false}, {6, 3, true},     {1.7e38f, 5, true}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(testing::Message() << size.halfWidth << " x " << size.halfHeight);
        ofxPhysicsRect box;
        box.setPhysics(1, 0, 0);
        // A usable setup first, so the mesh has vertices: finding it empty later shows that
        // updateMesh dropped the old ones rather than leaving them in place.
        box.setup(physics.getWorld(), 300, 150, 12, 6);
        log.clear();
        box.halfWidth = size.halfWidth;
        box.halfHeight = size.halfHeight;
        box.updateMesh();
        EXPECT_EQ(box.mesh.getVertices().empty(), !size.fills);
        EXPECT_EQ(log.count("[warning] ofPath::getTessellation: "), size.fills ? 0 : 1) << log.output();
        EXPECT_EQ(box.mesh.getUsage(), OF_GL_STATIC_DRAW);
        freshBatch();
        box.draw(); // nothing to draw is drawn as nothing
    }
}

// ---- Material, for both kinds of shape -----------------------------------------------------

template <class Shape> void setUp(Shape& shape, b2World* world, float x = 400, float y = 300);

// A specialisation cannot have default arguments of its own, so the 400, 300 of the template above
// applies. The template has no body, so a kind added to ShapeKinds needs a specialisation here
// too.
template <> void setUp(ofxPhysicsCircle& shape, b2World* world, float x, float y) { shape.setup(world, x, y, 30); }

template <> void setUp(ofxPhysicsRect& shape, b2World* world, float x, float y) { shape.setup(world, x, y, 60, 30); }

// The fixture is a template, so the tests reach its members through this->; without it the names
// in the dependent base class are not found.
template <class Shape> class ShapeMaterial : public PhysicsTest {
  protected:
    Shape shape;
};

using ShapeKinds = ::testing::Types<ofxPhysicsCircle, ofxPhysicsRect>;
TYPED_TEST_SUITE(ShapeMaterial, ShapeKinds);

TYPED_TEST(ShapeMaterial, SetPhysicsReachesTheFixtureAndMakesItDynamic) {
    // Density, bounce and friction in that order; the three values differ, so two of them swapped
    // on the way to the fixture would show.
    this->shape.setPhysics(3, 0.53f, 0.1f);
    setUp(this->shape, this->physics.getWorld());

    ASSERT_TRUE(this->shape.isBody());
    const b2Fixture* fixture = this->shape.body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 3);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.53f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.1f);
    EXPECT_EQ(this->shape.body->GetType(), b2_dynamicBody);
    EXPECT_GT(this->shape.body->GetMass(), 0);
}

// Box2D's own fixture definition starts with a friction of 0.2, so the zero expected here has to
// come from the shape.
TYPED_TEST(ShapeMaterial, WithoutMaterialItIsStaticAndFrictionless) {
    setUp(this->shape, this->physics.getWorld());

    const b2Fixture* fixture = this->shape.body->GetFixtureList();
    EXPECT_EQ(this->shape.body->GetType(), b2_staticBody);
    EXPECT_EQ(fixture->GetFriction(), 0);
    EXPECT_EQ(fixture->GetRestitution(), 0);
    EXPECT_EQ(fixture->GetDensity(), 0);
}

TYPED_TEST(ShapeMaterial, OnlyADensityOfExactlyZeroIsStatic) {
    this->shape.setDensity(0.0001f);
    setUp(this->shape, this->physics.getWorld());
    EXPECT_EQ(this->shape.body->GetType(), b2_dynamicBody);

    // Bounce and friction alone do not make a body dynamic; density decides.
    TypeParam still;
    still.setPhysics(0, 0.5f, 0.5f);
    setUp(still, this->physics.getWorld(), 100, 100);
    EXPECT_EQ(still.body->GetType(), b2_staticBody);
}

// The shape keeps its material and reads it when it makes a body. The density of 0 set in between
// does not turn the live body static, and of the values set after setup the last ones, 7, 0.2 and
// 0.3, are those the next body gets.
TYPED_TEST(ShapeMaterial, MaterialSetAfterSetupWaitsForTheNextBody) {
    this->shape.setPhysics(3, 0.53f, 0.1f);
    setUp(this->shape, this->physics.getWorld());

    this->shape.setPhysics(0, 0.9f, 0.8f);
    this->shape.setDensity(7);
    this->shape.setBounce(0.2f);
    this->shape.setFriction(0.3f);
    const b2Fixture* fixture = this->shape.body->GetFixtureList();
    EXPECT_EQ(this->shape.body->GetType(), b2_dynamicBody);
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 3);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.53f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.1f);

    this->shape.destroy();
    setUp(this->shape, this->physics.getWorld());
    // Fetched again because destroying the body freed the fixture the old pointer led to.
    fixture = this->shape.body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetDensity(), 7);
    EXPECT_FLOAT_EQ(fixture->GetRestitution(), 0.2f);
    EXPECT_FLOAT_EQ(fixture->GetFriction(), 0.3f);
}

TYPED_TEST(ShapeMaterial, FilterDataReachesTheFixture) {
    // Setup comes first, as setFilterData does nothing on a shape without a body.
    setUp(this->shape, this->physics.getWorld());
    b2Filter filter;
    filter.categoryBits = 0x0004;
    filter.maskBits = 0x0002;
    filter.groupIndex = -3;
    this->shape.setFilterData(filter);
    const b2Filter& set = this->shape.body->GetFixtureList()->GetFilterData();
    EXPECT_EQ(set.categoryBits, 0x0004);
    EXPECT_EQ(set.maskBits, 0x0002);
    EXPECT_EQ(set.groupIndex, -3);
}

// ---- Refused setups ------------------------------------------------------------------------

struct RefusedSetup {
    const char* name;
    std::function<void(b2World*)> setup; // builds a shape, sets it up, draws it, lets it go
    const char* className;
    std::string value; // as the notice prints it
};

TEST_F(ShapeSetup, SetupRefusesSizesAndPositionsThatAreNotUsable) {
    // A shape is built, set up, drawn and dropped inside the call, so its destructor runs too.
    auto circle = [](float x, float y, float r) {
        // Captures by value, since the returned function runs after the arguments of the outer
        // call are gone.
        return [=](b2World* w) {
            ofxPhysicsCircle c;
            c.setPhysics(1, 0, 0);
            c.setup(w, x, y, r);
            EXPECT_FALSE(c.isBody());
            c.draw();
        };
    };
    auto box = [](float x, float y, float width, float height) {
        return [=](b2World* w) {
            ofxPhysicsRect b;
            b.setPhysics(1, 0, 0);
            b.setup(w, x, y, width, height);
            EXPECT_FALSE(b.isBody());
            b.draw();
        };
    };
    // Each case spoils one argument and leaves the others usable, so the refusal can only be due
    // to that one.
    const RefusedSetup cases[] = {
        {"circle radius 0", circle(100, 100, 0), "ofxPhysicsCircle", "0.000000"},
        {"circle radius negative", circle(100, 100, -5), "ofxPhysicsCircle", "-5.000000"},
        {"circle radius NaN", circle(100, 100, kNaN), "ofxPhysicsCircle", "nan"},
        {"circle radius inf", circle(100, 100, kInf), "ofxPhysicsCircle", "inf"},
        {"circle x NaN", circle(kNaN, 100, 10), "ofxPhysicsCircle", "nan"},
        {"circle y inf", circle(100, kInf, 10), "ofxPhysicsCircle", "inf"},
        {"box width 0", box(100, 100, 0, 10), "ofxPhysicsRect", "0.000000"},
        {"box height negative", box(100, 100, 10, -3), "ofxPhysicsRect", "-3.000000"},
        {"box width NaN", box(100, 100, kNaN, 10), "ofxPhysicsRect", "nan"},
        {"box height inf", box(100, 100, 10, kInf), "ofxPhysicsRect", "inf"},
        {"box x -inf", box(-kInf, 100, 10, 10), "ofxPhysicsRect", "-inf"},
        {"box y NaN", box(100, kNaN, 10, 10), "ofxPhysicsRect", "nan"},
    };

    ofxPhysicsCircle bystander; // must survive every refusal
    bystander.setup(physics.getWorld(), 600, 600, 10);
    b2Body* const bystanderBody = bystander.body;
    const int bodies = physics.getBodyCount();

    for (const RefusedSetup& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptied before the setup, so anything in the batch afterwards was drawn by the refused
        // shape.
        const ofDrawList& batch = freshBatch();
        log.clear();

        c.setup(physics.getWorld());

        const std::string out = log.output();
        // The count takes in the destructor, which has run by now: an attempt to destroy a body
        // that was never made would log a notice of its own.
        EXPECT_EQ(log.count("[notice ] "), 1) << out;
        EXPECT_NE(out.find(std::string("[notice ] ") + c.className), std::string::npos) << out;
        EXPECT_NE(out.find(c.value), std::string::npos) << out;
        EXPECT_EQ(log.errors(), "");
        EXPECT_EQ(physics.getBodyCount(), bodies);
        // Box2D puts a new body at the head of its list, so the bystander still being first means
        // no body was added in front of it.
        EXPECT_EQ(physics.getWorld()->GetBodyList(), bystanderBody);
        EXPECT_TRUE(batch.empty());
    }
}

// Each shape lives in its own block, so its destructor has logged whatever it logs before the
// lines are counted.
TEST(ShapeSetupWithoutWorld, CircleAndBoxSayTheyNeedAWorld) {
    LogCapture log;
    {
        ofxPhysicsCircle c;
        c.setup(nullptr, 100, 100, 10);
        EXPECT_FALSE(c.isBody());
    }
    EXPECT_EQ(log.count("[notice ] ofxPhysicsCircle :: setup : - must have a valid world -\n"), 1);
    log.clear();
    {
        ofxPhysicsRect b;
        b.setup(nullptr, 100, 100, 10, 10);
        EXPECT_FALSE(b.isBody());
    }
    // The circle's notice names its class and the box's does not, so the two texts are matched
    // separately. The total below rules out any further notice.
    EXPECT_EQ(log.count("[notice ] - must have a valid world -\n"), 1);
    EXPECT_EQ(log.count("[notice ] "), 1);
}

} // namespace
