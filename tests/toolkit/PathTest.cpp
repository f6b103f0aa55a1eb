#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

#include "LogCapture.h"
#include "ofAppNullWindow.h"
#include "ofPath.h"
#include "ofTessellator.h"

namespace {

using Triangle = std::array<ofVec3f, 3>;
using Outlines = std::vector<std::vector<ofPoint>>;

// Reads the mesh as a list of separate triangles, through its indices if it has some and otherwise
// by taking vertices in threes. A leftover of one or two is ignored, and at() throws on an index
// beyond the vertices.
std::vector<Triangle> trianglesOf(const ofMesh& mesh) {
    const auto& v = mesh.getVertices();
    const auto& idx = mesh.getIndices();
    std::vector<Triangle> out;
    if (idx.empty()) {
        for (size_t k = 0; k + 2 < v.size(); k += 3) out.push_back({v[k], v[k + 1], v[k + 2]});
    } else {
        for (size_t k = 0; k + 2 < idx.size(); k += 3)
            out.push_back({v.at(idx[k]), v.at(idx[k + 1]), v.at(idx[k + 2])});
    }
    return out;
}

// Twice the signed area of the triangle o, a, b in the xy plane; the sign tells on which side of
// the line from o to a the point b lies.
double cross(const ofVec3f& o, const ofVec3f& a, const ofVec3f& b) {
    return double(a.x - o.x) * (b.y - o.y) - double(a.y - o.y) * (b.x - o.x);
}

double totalArea(const std::vector<Triangle>& tris) {
    double sum = 0;
    // The absolute value lets triangles of either winding add up; overlapping ones count twice, so
    // an overlap makes the sum too large.
    for (const Triangle& t : tris) sum += std::abs(cross(t[0], t[1], t[2])) / 2;
    return sum;
}

bool inTriangle(const Triangle& t, const ofVec3f& p) {
    const double d0 = cross(t[0], t[1], p), d1 = cross(t[1], t[2], p), d2 = cross(t[2], t[0], p);
    // Either winding is accepted, but a point exactly on an edge gives a zero and counts as
    // outside.
    return (d0 > 0 && d1 > 0 && d2 > 0) || (d0 < 0 && d1 < 0 && d2 < 0);
}

// The odd winding rule: inside when a ray from p crosses the outlines an odd number of times.
bool insideOdd(const Outlines& outlines, const ofVec3f& p) {
    bool inside = false;
    for (const auto& o : outlines) {
        // j trails i and starts at the last point, so the closing edge is tested too.
        for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++) {
            // Comparing with > on both ends counts a vertex shared by two edges consistently and
            // skips horizontal edges, which keeps the division below from being by zero.
            if ((o[i].y > p.y) != (o[j].y > p.y) &&
                p.x < o[j].x + (o[i].x - o[j].x) * (p.y - o[j].y) / (o[i].y - o[j].y)) {
                // One flag runs through all outlines, which makes holes work: from (5, 5) in a 10
                // by 10 square with a hole from 3 to 7, the ray crosses x = 7 and x = 10, so the
                // point is outside.
                inside = !inside;
            }
        }
    }
    return inside;
}

// Every sample point inside the shape lies in exactly one triangle, every one outside in none.
// Samples sit off the whole-number grid so that none falls on an edge.
void expectCoversExactly(const std::vector<Triangle>& tris, const Outlines& outlines) {
    // The bounds start inverted, so the first point sets all four.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& o : outlines) {
        for (const ofPoint& p : o) {
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    }
    int wrong = 0;
    // The grid begins and ends about one unit beyond the bounds, so triangles spilling out of the
    // shape are noticed as well.
    for (float y = y0 - 1 + 0.137f; y < y1 + 1; y += 0.25f) {
        for (float x = x0 - 1 + 0.093f; x < x1 + 1; x += 0.25f) {
            const ofVec3f p(x, y);
            const int hits =
                int(std::count_if(tris.begin(), tris.end(), [&](const Triangle& t) { return inTriangle(t, p); }));
            const int expected = insideOdd(outlines, p) ? 1 : 0;
            // Every mismatch is counted, but only the first five are printed.
            if (hits != expected && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << ") in " << hits << " triangles, expected " << expected;
        }
    }
    EXPECT_EQ(wrong, 0);
}

// Each outline needs at least one point, since o[0] is read without a check.
ofPath pathOf(const Outlines& outlines) {
    ofPath path;
    for (const auto& o : outlines) {
        path.moveTo(o[0]);
        for (size_t i = 1; i < o.size(); ++i) path.lineTo(o[i]);
        path.close();
    }
    return path;
}

TEST(PathTessellation, RectangleIsTwoTrianglesOnItsCorners) {
    const Outlines rect = {{{-6, -3}, {6, -3}, {6, 3}, {-6, 3}}};
    const ofPath path = pathOf(rect);
    const std::vector<Triangle> tris = trianglesOf(path.getTessellation());
    // Stops the test here if the count is wrong; the area is then 12 * 6 = 72.
    ASSERT_EQ(tris.size(), 2u);
    EXPECT_DOUBLE_EQ(totalArea(tris), 72);
    for (const Triangle& t : tris) {
        for (const ofVec3f& v : t) {
            EXPECT_TRUE(std::find(rect[0].begin(), rect[0].end(), v) != rect[0].end())
                << "(" << v.x << ", " << v.y << ") is not a corner";
        }
    }
    expectCoversExactly(tris, rect);
}

struct ShapeCase {
    const char* name;
    Outlines outlines;
    double area;
};

TEST(PathTessellation, FillsShapesByTheOddRule) {
    // Areas by hand: the L is 4 * 1 + 1 * 2 = 6, the holed square 100 - 16 = 84, and the bow tie
    // two triangles of area 1 meeting at (1, 1).
    const ShapeCase cases[] = {
        {"rectangle", {{{-6, -3}, {6, -3}, {6, 3}, {-6, 3}}}, 72},
        {"rectangle wound the other way", {{{-6, -3}, {-6, 3}, {6, 3}, {6, -3}}}, 72},
        {"L", {{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 3}, {0, 3}}}, 6},
        // Starts next to the inner corner, where a fan from the first point leaves the shape.
        {"L from the inner corner", {{{4, 1}, {1, 1}, {1, 3}, {0, 3}, {0, 0}, {4, 0}}}, 6},
        {"square with a square hole", {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {{3, 3}, {7, 3}, {7, 7}, {3, 7}}}, 84},
        // Crosses itself, so the tessellator has to make the vertex at the crossing.
        {"bow tie", {{{0, 0}, {2, 2}, {2, 0}, {0, 2}}}, 2},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Triangle> tris = trianglesOf(pathOf(c.outlines).getTessellation());
        EXPECT_NEAR(totalArea(tris), c.area, 1e-4);
        expectCoversExactly(tris, c.outlines);
    }
}

TEST(PathTessellation, LineToAfterCloseStartsAnotherOutlineFromTheSamePoint) {
    ofPath path;
    path.moveTo({0, 0});
    path.lineTo({4, 0});
    path.lineTo({4, 4});
    path.close();
    // With no moveTo, this line starts at (0, 0), where the closed outline began. The second
    // outline is left open but fills as if closed, adding 8 to the first one's 8.
    path.lineTo({-4, 0});
    path.lineTo({-4, -4});
    const std::vector<Triangle> tris = trianglesOf(path.getTessellation());
    EXPECT_NEAR(totalArea(tris), 16, 1e-4);
    expectCoversExactly(tris, {{{0, 0}, {4, 0}, {4, 4}}, {{0, 0}, {-4, 0}, {-4, -4}}});
}

TEST(PathTessellation, FollowsChangesMadeAfterItWasRead) {
    ofPath path;
    path.moveTo({0, 0});
    path.lineTo({4, 0});
    path.lineTo({4, 4});
    // Reading between edits matters: a tessellation kept from this read would still give 8 after
    // the fourth corner makes the square of 16.
    EXPECT_NEAR(totalArea(trianglesOf(path.getTessellation())), 8, 1e-4);
    path.lineTo({0, 4});
    EXPECT_NEAR(totalArea(trianglesOf(path.getTessellation())), 16, 1e-4);
    // A second, separate triangle adds 3 * 3 / 2 = 4.5 to the square.
    path.moveTo({10, 0});
    path.lineTo({13, 0});
    path.lineTo({13, 3});
    EXPECT_NEAR(totalArea(trianglesOf(path.getTessellation())), 16 + 4.5, 1e-4);
    path.clear();
    EXPECT_EQ(path.getTessellation().getNumIndices(), 0u);
}

// GLU's tessellator crashed on a NaN anywhere in an outline: such a path fills nothing, with one
// warning, and so does an infinite one; the largest finite floats still fill.
TEST(PathTessellation, AnOutlineWithAPointThatIsNotFiniteFillsNothing) {
    const float nan = std::nanf(""), inf = HUGE_VALF, huge = 3.4e38f;
    struct Case {
        const char* name;
        ofPoint corner; // the first corner of a 10 x 10 square
        const char* warning;
    };
    const Case cases[] = {
        {"x NaN", {nan, 0, 0}, "(nan, 0, 0)"},
        {"y NaN", {0, nan, 0}, "(0, nan, 0)"},
        {"z NaN", {0, 0, nan}, "(0, 0, nan)"},
        {"x infinite", {inf, 0, 0}, "(inf, 0, 0)"},
        {"y minus infinite", {0, -inf, 0}, "(0, -inf, 0)"},
        {"finite", {0, 0, 0}, nullptr},
        {"finite and huge", {-huge, -huge, 0}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture log{OF_LOG_NOTICE};
        const ofPath path = pathOf({{c.corner, {10, 0}, {10, 10}, {0, 10}}, {{20, 0}, {30, 0}, {30, 10}}});
        const ofMesh& mesh = path.getTessellation();
        if (c.warning) {
            EXPECT_EQ(mesh.getNumVertices(), 0u);
            EXPECT_EQ(mesh.getNumIndices(), 0u);
            EXPECT_EQ(log.output(), std::string("[warning] ofPath::getTessellation: the outline point ") + c.warning +
                                        " is not finite, nothing is filled\n");
        } else {
            EXPECT_GE(mesh.getNumIndices(), 9u);
            EXPECT_EQ(log.output(), "");
        }
    }
}

TEST(PathTessellation, OutlinesOfFewerThanThreePointsFillNothing) {
    ofPath path;
    path.moveTo({0, 0});
    path.lineTo({5, 5});
    EXPECT_EQ(path.getTessellation().getNumIndices(), 0u);
}

// The tessellator is the platform's, plugged in with its window (here by the suite's support, as a
// window would): without one a path fills nothing and says so once, and fills again once plugged.
TEST(PathTessellation, WithoutATessellatorPathsStayUnfilledAndSaySoOnce) {
    const ofTessellator platforms = ofGetTessellator();
    ASSERT_NE(platforms, nullptr);
    const Outlines rect = {{{-6, -3}, {6, -3}, {6, 3}, {-6, 3}}};
    LogCapture log;
    ofSetTessellator(nullptr);
    const ofPath first = pathOf(rect), second = pathOf(rect);
    EXPECT_EQ(first.getTessellation().getNumVertices(), 0u);
    EXPECT_EQ(second.getTessellation().getNumVertices(), 0u);
    EXPECT_EQ(log.count("[notice ] ofPath::getTessellation: no tessellator plugged in"), 1) << log.output();

    ofSetTessellator(platforms);
    EXPECT_DOUBLE_EQ(totalArea(trianglesOf(pathOf(rect).getTessellation())), 72);
    EXPECT_EQ(log.count("no tessellator"), 1);
}

// The null window keeps what it is given, within a window's bounds, and shows nothing.
TEST(NullWindow, KeepsTheSizeVerticalSyncAndFullScreenItIsGiven) {
    ofAppNullWindow window;
    ofWindowSettings settings;
    settings.width = 1280;
    settings.height = 720;
    settings.windowMode = OF_FULLSCREEN;
    ASSERT_TRUE(window.setup(settings));
    EXPECT_EQ(window.getWidth(), 1280);
    EXPECT_EQ(window.getFramebufferHeight(), 720);
    EXPECT_TRUE(window.isFullscreen());
    window.toggleFullscreen();
    EXPECT_FALSE(window.isFullscreen());
    EXPECT_EQ(window.getWidth(), 1280) << "no screen to grow to";
    window.setVerticalSync(true);
    EXPECT_TRUE(window.isVerticalSync());
    window.setSize(0, 100); // below a window's side: kept as it was
    EXPECT_EQ(window.getWidth(), 1280);
    window.setSize(640, 480);
    EXPECT_EQ(window.getHeight(), 480);
    EXPECT_FALSE(window.shouldClose());
    window.close();
    EXPECT_TRUE(window.shouldClose());
}

} // namespace
