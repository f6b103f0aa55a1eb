#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ofMatrix4x4.h"
#include "ofTriangles.h"
#include "ofVec2f.h"
#include "ofVec3f.h"

// One vertex of a batch: a position already transformed to window pixels, an RGBA colour and, for
// the corners of a filled circle's quad, where the corner lies in the circle's own frame.
struct ofDrawVertex {
    float x;
    float y;
    uint32_t color; // ofColor::packed()
    float u = 0;    // circle frame, radius 1; 0 for everything else
    float v = 0;
    float sides = 0; // the regular polygon the quad is cut to; 0: keep every fragment
};

enum class ofPrimitive { points, lines, triangles };

// The geometry of a frame in the making, free of any graphics API so that it can be tested
// without a window. It holds one kind of primitive at a time; the renderer submits it and starts
// over when the kind changes.
class ofDrawList {
  public:
    ofPrimitive getPrimitive() const { return primitive; }
    void setPrimitive(ofPrimitive p) { primitive = p; }
    bool empty() const { return indices.empty(); }
    void clear();
    // Whether a filled circle in the list is a polygon visibly unlike its circle, so that the
    // fragment stage must find the side each fragment falls on; otherwise the radius alone cuts
    // every circle's quad, which is far cheaper on a software rasteriser.
    bool hasExactCircles() const { return exactCircles; }

    // Pixels by which a polygon may fall inside its circle on screen and still be drawn as the
    // circle: no eye tells them apart, and 100 sides stay within it up to a radius of 100 pixels.
    static constexpr float kRoundEnough = 0.05f;

    // A filled circle is one quad around it; the renderer's fragment stage keeps exactly the
    // pixels of the regular polygon of that many sides (vertices at angles 2πk/sides) inside it,
    // or those of the circle where the two differ by less than kRoundEnough.
    // Two triangles a circle instead of one per segment: on a software rasteriser the cost of a
    // frame full of circles is the number of triangles, not the pixels.
    void addFilledCircle(const ofMatrix4x4& m, float x, float y, float r, int sides, uint32_t color);
    // unitCircle holds the circle's rim at radius 1, one point per segment.
    void addCircleOutline(const ofMatrix4x4& m, float x, float y, float r, const std::vector<ofVec2f>& unitCircle,
                          uint32_t color);
    void addLine(const ofMatrix4x4& m, const ofVec3f& a, const ofVec3f& b, uint32_t color);
    // A mesh's triangles (see ofForEachTriangle) for the triangles primitive, their edges for lines,
    // and for points every vertex once, whether or not a triangle uses it (see OF_MESH_POINTS).
    void addMesh(const ofMatrix4x4& m, const std::vector<ofVec3f>& meshVertices,
                 const std::vector<ofIndexType>& meshIndices, uint32_t color);
    // Bitmap text, one quad per run of lit pixels in a glyph row; see ofBitmapFont.h.
    void addString(const ofMatrix4x4& m, const std::string& text, float x, float y, uint32_t color);

    // The lines of this list as triangles in quads (cleared first), for graphics APIs that draw no
    // line wider than a pixel: each segment a quad width pixels across, centred on it and half a
    // width longer at each end, so that it covers the pixels at its ends as a line does. Segments
    // of no length are left out, as a line API leaves them.
    void widenLines(float width, ofDrawList& quads) const;

    std::vector<ofDrawVertex> vertices;
    std::vector<uint32_t> indices;

  private:
    uint32_t addVertex(const ofMatrix4x4& m, float x, float y, uint32_t color);

    ofPrimitive primitive = ofPrimitive::triangles;
    bool exactCircles = false;
    int apothemSides = 0; // the polygon whose apothem (radius 1) is kept below
    float apothem = 0;
};
