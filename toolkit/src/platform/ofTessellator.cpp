#include <GL/glu.h>
#include <array>
#include <cmath>
#include <deque>
#include <unordered_map>

#include "ofLog.h"
#include "ofPlatform.h"

// The tessellator is part of the GL layer: GLU's is the one the system already has, and it
// needs no context.

namespace {
struct TessState {
    ofMesh mesh;
    std::unordered_map<const void*, ofIndexType> indexOf; // each input or combined vertex once
    std::deque<std::array<GLdouble, 3>> combined; // vertices the tessellator made at crossings; stable addresses
};

// With an edge-flag callback installed GLU emits plain triangles only, never fans or strips.
void GLAPIENTRY onBegin(GLenum) {}
void GLAPIENTRY onEdgeFlag(GLboolean) {}
void GLAPIENTRY onEnd() {}

void GLAPIENTRY onVertex(void* vertex, void* data) {
    auto* state = static_cast<TessState*>(data);
    const auto [at, added] = state->indexOf.try_emplace(vertex, ofIndexType(state->mesh.getNumVertices()));
    if (added) {
        const auto* v = static_cast<const GLdouble*>(vertex);
        state->mesh.addVertex(ofVec3f(float(v[0]), float(v[1]), float(v[2])));
    }
    state->mesh.addIndex(at->second);
}

void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
    auto* state = static_cast<TessState*>(data);
    state->combined.push_back({coords[0], coords[1], coords[2]});
    *out = state->combined.back().data();
}

// GLU's sweep cannot order a NaN and crashes on one; an infinity it clamps, into a mesh that
// could not be drawn either.
const ofPoint* firstNonFinite(const std::vector<std::vector<ofPoint>>& outlines) {
    for (const auto& outline : outlines) {
        if (outline.size() < 3) continue; // not handed to GLU
        for (const ofPoint& p : outline) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) return &p;
        }
    }
    return nullptr;
}
} // namespace

ofMesh ofGLUTessellate(const std::vector<std::vector<ofPoint>>& outlines) {
    if (const ofPoint* p = firstNonFinite(outlines)) {
        ofLog(OF_LOG_WARNING,
              "ofPath::getTessellation: the outline point (%g, %g, %g) is not finite, nothing is filled", double(p->x),
              double(p->y), double(p->z));
        return {};
    }
    TessState state;
    GLUtesselator* tess = gluNewTess();
    if (!tess) return {};
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tess, GLU_TESS_BEGIN, reinterpret_cast<Callback>(onBegin));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG, reinterpret_cast<Callback>(onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_END, reinterpret_cast<Callback>(onEnd));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(onVertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(onCombine));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);

    // GLU reads the coordinates when the polygon ends, so they must outlive the contour calls.
    std::vector<std::vector<GLdouble>> coords(outlines.size());
    gluTessBeginPolygon(tess, &state);
    for (size_t i = 0; i < outlines.size(); ++i) {
        if (outlines[i].size() < 3) continue;
        coords[i].reserve(outlines[i].size() * 3);
        for (const ofPoint& p : outlines[i]) {
            coords[i].insert(coords[i].end(), {GLdouble(p.x), GLdouble(p.y), GLdouble(p.z)});
        }
        gluTessBeginContour(tess);
        for (size_t k = 0; k < outlines[i].size(); ++k) gluTessVertex(tess, &coords[i][k * 3], &coords[i][k * 3]);
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    return state.mesh;
}
