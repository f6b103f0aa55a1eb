#include "ofPath.h"

#include "ofLog.h"
#include "ofTessellator.h"

namespace {
ofTessellator tessellator = nullptr;
bool toldUnplugged = false; // once while none is plugged in: a program without a window may make many paths
} // namespace

void ofSetTessellator(ofTessellator t) {
    tessellator = t;
    toldUnplugged = false;
}
ofTessellator ofGetTessellator() { return tessellator; }

void ofPath::moveTo(const ofPoint& p) {
    outlines.push_back({p});
    tessellated = false;
}

void ofPath::lineTo(const ofPoint& p) {
    if (outlines.empty()) outlines.emplace_back();
    outlines.back().push_back(p);
    tessellated = false;
}

// Outlines are always filled as closed shapes; closing one only ends it, so the next lineTo
// starts another from the same point.
void ofPath::close() {
    if (outlines.empty() || outlines.back().empty()) return;
    outlines.push_back({outlines.back().front()});
    tessellated = false;
}

void ofPath::clear() {
    outlines.clear();
    tessellated = false;
}

const ofMesh& ofPath::getTessellation() const {
    if (!tessellated) {
        if (tessellator) {
            tessellation = tessellator(outlines);
        } else {
            if (!toldUnplugged && !outlines.empty()) {
                ofLog(OF_LOG_NOTICE, "ofPath::getTessellation: no tessellator plugged in, nothing is filled "
                                     "(a platform's window brings one, see ofSetTessellator)");
                toldUnplugged = true;
            }
            tessellation.clear();
        }
        tessellated = true;
    }
    return tessellation;
}
