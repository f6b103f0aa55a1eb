#include "ofPath.h"

#include "platform/ofTessellator.h"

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
        tessellation = ofTessellate(outlines);
        tessellated = true;
    }
    return tessellation;
}
