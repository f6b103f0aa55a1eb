#pragma once

#include <vector>

#include "ofMesh.h"
#include "ofVec3f.h"

// Outlines made of straight segments, filled with the odd winding rule when tessellated.
class ofPath {
  public:
    void moveTo(const ofPoint& p); // starts a new outline
    void lineTo(const ofPoint& p);
    void close(); // closes the current outline
    void clear();

    // The filled outlines as triangles, computed on first use after a change by the tessellator
    // plugged in (ofTessellator.h); empty, with a warning, when a point of them is not finite or
    // none is plugged in.
    const ofMesh& getTessellation() const;

  private:
    std::vector<std::vector<ofPoint>> outlines;
    mutable ofMesh tessellation;
    mutable bool tessellated = false;
};
