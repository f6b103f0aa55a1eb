/*
 * Turns shapes into one shared array of vertices and one of indices, already carried through the
 * matrix, so that shapes under different matrices fit in one batch. Each add method notes the
 * vertex count first and offsets its indices by it. Lines and circle outlines append index pairs,
 * filled circles and text append triples, and a mesh follows the list's primitive, so the caller
 * has to set a matching primitive before adding. widenLines reads such pairs back and writes them
 * to another list as triangles.
 */
#include "ofDrawList.h"

#include <cmath>

#include "ofBitmapFont.h"

// The primitive and the cached apothem survive a clear.
void ofDrawList::clear() {
    vertices.clear();
    indices.clear();
    exactCircles = false;
}

uint32_t ofDrawList::addVertex(const ofMatrix4x4& m, float x, float y, uint32_t color) {
    const ofVec3f p = m.transform(x, y);
    // The zeros are u, v and sides; only addFilledCircle sets them to anything else.
    vertices.push_back({p.x, p.y, color, 0, 0, 0});
    return static_cast<uint32_t>(vertices.size() - 1);
}

// The rim is the centre plus r times the unit circle, carried through the matrix; doing the
// matrix once for the centre and the two axes keeps it to two multiply-adds a coordinate.
namespace {
// (cx, cy) is the centre on screen, (ux, uy) and (vx, vy) are the radius along the shape's own x
// and y axes after the matrix. With r 10 and a matrix that doubles, the unit point (1, 0) lands 20
// to the right of the centre. Rotation and skew need nothing extra.
struct Rim {
    float cx, cy, ux, uy, vx, vy;
    Rim(const ofMatrix4x4& m, float x, float y, float r)
        : cx(m.m[0][0] * x + m.m[0][1] * y + m.m[0][3]), cy(m.m[1][0] * x + m.m[1][1] * y + m.m[1][3]),
          ux(m.m[0][0] * r), uy(m.m[1][0] * r), vx(m.m[0][1] * r), vy(m.m[1][1] * r) {}
    ofDrawVertex at(const ofVec2f& u, uint32_t color) const {
        return {cx + ux * u.x + vx * u.y, cy + uy * u.x + vy * u.y, color, 0, 0, 0};
    }
};
} // namespace

// Four vertices whatever the number of sides: a square around the circle, whose corners carry
// their place in it (u and v from -1 to 1) and the side count, from which the shader cuts the
// shape.
void ofDrawList::addFilledCircle(const ofMatrix4x4& m, float x, float y, float r, int sides, uint32_t color) {
    const Rim rim(m, x, y, r);
    // The cosine is worked out again only when the side count changes. For 20 sides it is about
    // 0.9877, so at a radius of 50 pixels the sides' middles lie about 0.62 pixels inside the
    // circle. One circle that reaches kRoundEnough sets exactCircles for the whole list until
    // clear.
    if (sides != apothemSides) {
        apothemSides = sides;
        apothem = float(std::cos(M_PI / sides));
    }
    // The middles of the sides lie (1 - apothem) radii inside the circle, on screen as m scales it.
    exactCircles = exactCircles || std::hypot(rim.ux, rim.uy) * (1 - apothem) >= kRoundEnough;
    const auto first = static_cast<uint32_t>(vertices.size());
    const float polygon = float(sides);
    // The corners go round the square in order, so the two triangles below share the diagonal from
    // the first to the third.
    for (const ofVec2f corner : {ofVec2f(-1, -1), ofVec2f(1, -1), ofVec2f(1, 1), ofVec2f(-1, 1)}) {
        ofDrawVertex v = rim.at(corner, color);
        v.u = corner.x;
        v.v = corner.y;
        v.sides = polygon;
        vertices.push_back(v);
    }
    indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

void ofDrawList::addCircleOutline(const ofMatrix4x4& m, float x, float y, float r,
                                  const std::vector<ofVec2f>& unitCircle, uint32_t color) {
    const Rim rim(m, x, y, r);
    const auto n = static_cast<uint32_t>(unitCircle.size());
    const auto first = static_cast<uint32_t>(vertices.size());
    for (const ofVec2f& u : unitCircle) vertices.push_back(rim.at(u, color));
    for (uint32_t i = 0; i < n; ++i) {
        indices.push_back(first + i);
        // The remainder closes the ring: with 20 points the last pair joins 19 to 0. An empty unit
        // circle adds nothing.
        indices.push_back(first + (i + 1) % n);
    }
}

void ofDrawList::addLine(const ofMatrix4x4& m, const ofVec3f& a, const ofVec3f& b, uint32_t color) {
    const ofVec3f pa = m.transform(a.x, a.y, a.z);
    const ofVec3f pb = m.transform(b.x, b.y, b.z);
    const auto first = static_cast<uint32_t>(vertices.size());
    vertices.push_back({pa.x, pa.y, color, 0, 0, 0});
    vertices.push_back({pb.x, pb.y, color, 0, 0, 0});
    indices.push_back(first);
    indices.push_back(first + 1);
}

// All the mesh's vertices are appended, used by an index or not, so that its indices only need
// shifting: index 2 becomes 102 when 100 vertices were there before.
void ofDrawList::addMesh(const ofMatrix4x4& m, const std::vector<ofVec3f>& meshVertices,
                         const std::vector<ofIndexType>& meshIndices, uint32_t color) {
    const auto first = static_cast<uint32_t>(vertices.size());
    for (const ofVec3f& v : meshVertices) {
        const ofVec3f p = m.transform(v.x, v.y, v.z);
        vertices.push_back({p.x, p.y, color, 0, 0, 0});
    }
    switch (primitive) {
    case ofPrimitive::triangles:
        ofForEachTriangle(meshVertices.size(), meshIndices, [&](uint32_t a, uint32_t b, uint32_t c) {
            indices.insert(indices.end(), {first + a, first + b, first + c});
        });
        break;
    case ofPrimitive::lines:
        ofForEachTriangle(meshVertices.size(), meshIndices, [&](uint32_t a, uint32_t b, uint32_t c) {
            // The three edges of the triangle as pairs; an edge two triangles share is added
            // twice.
            indices.insert(indices.end(), {first + a, first + b, first + b, first + c, first + c, first + a});
        });
        break;
    case ofPrimitive::points:
        // Points ignore the mesh's indices: each vertex appears once, even if no triangle uses it.
        for (uint32_t k = 0; k < uint32_t(meshVertices.size()); ++k) indices.push_back(first + k);
        break;
    }
}

void ofDrawList::addString(const ofMatrix4x4& m, const std::string& text, float x, float y, uint32_t color) {
    float penX = x, baseline = y;
    // Each byte takes one cell, so a character encoded in several bytes takes several; only a
    // newline is treated apart.
    for (const char ch : text) {
        if (ch == '\n') {
            penX = x;
            baseline += OF_BITMAP_LINE_HEIGHT;
            continue;
        }
        const unsigned char* glyph = ofBitmapFontGlyph(static_cast<unsigned char>(ch));
        for (int row = 0; row < OF_BITMAP_CELL_ROWS; ++row) {
            const unsigned bits = glyph[row];
            // y grows downwards, so row 0 lies a full ascent above the baseline.
            const float top = baseline - OF_BITMAP_CELL_ASCENT + row;
            for (int col = 0; col < OF_BITMAP_CHAR_WIDTH;) {
                if (!(bits & (0x80u >> col))) {
                    ++col;
                    continue;
                }
                // Neighbouring set bits, the highest being the leftmost, merge into one quad to
                // save vertices: a row of 0x70 gives a single quad from column 1 to column 4.
                int end = col;
                while (end < OF_BITMAP_CHAR_WIDTH && (bits & (0x80u >> end))) ++end;
                const uint32_t a = addVertex(m, penX + col, top, color);
                addVertex(m, penX + end, top, color);
                addVertex(m, penX + end, top + 1, color);
                addVertex(m, penX + col, top + 1, color);
                indices.insert(indices.end(), {a, a + 1, a + 2, a, a + 2, a + 3});
                col = end;
            }
        }
        penX += OF_BITMAP_CHAR_WIDTH;
    }
}

// Expects index pairs, and quads must be a different list, since it is emptied before this one is
// read. Each end is also pushed out by half a width: from (0, 0) to (10, 0) at width 4 the quad
// spans -2 to 12 across and -2 to 2 down.
void ofDrawList::widenLines(float width, ofDrawList& quads) const {
    quads.clear();
    quads.setPrimitive(ofPrimitive::triangles);
    const float half = width / 2;
    for (size_t k = 0; k + 1 < indices.size(); k += 2) {
        const ofDrawVertex& a = vertices[indices[k]];
        const ofDrawVertex& b = vertices[indices[k + 1]];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // A line of no length has no direction to divide out; the negated test drops NaN lengths
        // as well.
        if (!(length > 0)) continue;
        const float ax = dx / length * half, ay = dy / length * half; // along, half a width
        const float nx = -ay, ny = ax;                                // across
        const auto first = static_cast<uint32_t>(quads.vertices.size());
        quads.vertices.push_back({a.x - ax - nx, a.y - ay - ny, a.color, 0, 0, 0});
        quads.vertices.push_back({a.x - ax + nx, a.y - ay + ny, a.color, 0, 0, 0});
        quads.vertices.push_back({b.x + ax + nx, b.y + ay + ny, b.color, 0, 0, 0});
        quads.vertices.push_back({b.x + ax - nx, b.y + ay - ny, b.color, 0, 0, 0});
        quads.indices.insert(quads.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}
