#pragma once

#include <vector>

#include "ofRenderBackend.h"

// The two programs every batch is drawn through, from the same sources: the exact one, and one
// with OF_ROUND_CIRCLES defined, which cuts circles by their radius alone, for batches whose
// polygons are as round as their circles (ofDrawList::hasExactCircles). A software rasteriser runs
// every branch for the whole block of pixels around a fragment, so the exact cut would cost every
// circle's rim, needed or not.
struct ofGLPrograms {
    unsigned int exact = 0; // GL names; 0 when not built
    unsigned int round = 0;
    unsigned int stages[4] = {}; // exact's vertex and fragment shaders, then round's: GL's logs, until checked
    bool checked = false;        // ofCheckGLPrograms found them built
};
// Both programs compiled and linked, their attributes bound to locations 0, 1, ... in the order
// given, without waiting for GL's verdict: GL (a browser's above all) builds them apart from the
// caller until asked.
ofGLPrograms ofStartGLPrograms(const ofShaderSources& sources, const std::vector<const char*>& attributes);
// Waits for the started programs; false, after a fatal line naming the stage that failed with GL's
// log, when either did not build, and then they are only to be deleted. Frees the stages.
bool ofCheckGLPrograms(ofGLPrograms& programs);
void ofDeleteGLPrograms(ofGLPrograms& programs);
