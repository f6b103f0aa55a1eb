#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ofMatrix4x4.h"
#include "ofMesh.h"
#include "ofVec2f.h"

// One vertex of a batch: a position already transformed to window pixels and an RGBA colour.
struct ofDrawVertex {
    float x;
    float y;
    uint32_t color; // ofColor::packed()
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

    // unitCircle holds the circle's rim at radius 1, one point per segment.
    void addFilledCircle(const ofMatrix4x4& m, float x, float y, float r, const std::vector<ofVec2f>& unitCircle,
                         uint32_t color);
    void addCircleOutline(const ofMatrix4x4& m, float x, float y, float r, const std::vector<ofVec2f>& unitCircle,
                          uint32_t color);
    void addLine(const ofMatrix4x4& m, const ofVec3f& a, const ofVec3f& b, uint32_t color);
    // Triangles for the triangles primitive, edges for lines, vertices for points.
    void addMesh(const ofMatrix4x4& m, const ofMesh& mesh, uint32_t color);
    // Bitmap text, one quad per run of lit pixels in a glyph row; see ofBitmapFont.h.
    void addString(const ofMatrix4x4& m, const std::string& text, float x, float y, uint32_t color);

    std::vector<ofDrawVertex> vertices;
    std::vector<uint32_t> indices;

private:
    uint32_t addVertex(const ofMatrix4x4& m, float x, float y, uint32_t color);

    ofPrimitive primitive = ofPrimitive::triangles;
};
