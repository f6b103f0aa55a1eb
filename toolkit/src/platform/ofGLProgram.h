#pragma once

#include <string>
#include <vector>

#include "ofRenderBackend.h"

// What the OpenGL 2.1 and the WebGL 1 backends share: the fragment stage that cuts circles out of
// their quads, and the building of a program from its two stages. Only these two backends include
// this header.

// The fragment stage, after prelude (the #version line, and the precision where the language needs
// one). It passes colours through, and cuts the quad of a filled circle to its regular polygon: a
// fragment at distance r from the centre (radius 1) and at angle a lies inside the polygon of n
// sides exactly when r cos(a - mid) <= cos(pi / n), mid being the angle of the middle of the side
// that a falls on. Its varyings are `color` and `polygon` (the circle frame's x and y and the
// polygon's sides; 0 sides: keep every fragment).
std::string ofCircleFragmentSource(const char* prelude);

// The two programs every batch is drawn through, from the same sources: the exact one, and the one
// built with OF_ROUND_CIRCLES defined, which cuts circles by their radius alone, for batches whose
// polygons are as round as their circles (ofDrawList::hasExactCircles). A software rasteriser runs
// a shader's every branch for the whole block of pixels around a fragment, so the side's
// trigonometry would cost every circle's rim, needed or not.
struct ofGLPrograms {
    unsigned int exact = 0; // GL names; 0 when not built
    unsigned int round = 0;
};
// Both programs, their attributes bound to locations 0, 1, ... in the order given; none, after a
// fatal line naming the stage that failed with GL's log, when either does not build.
ofGLPrograms ofBuildGLPrograms(const ofShaderSources& sources, const std::vector<const char*>& attributes);
void ofDeleteGLPrograms(ofGLPrograms& programs);
