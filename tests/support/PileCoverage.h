#pragma once

#include "ofGLRenderer.h"

// The share of the area inside the walls of the 1280 x 720 sandbox that its pile covers, as the
// user sees it in a frame read back: pixels that are not the black background, leaving out the
// wall lines along the border and the status block in the top-left corner.
inline double pileCoverage(const ofFramePixels& pixels) {
    int covered = 0, area = 0;
    for (int y = 1; y < 719; ++y) {
        for (int x = 1; x < 1279; ++x) {
            if (x < 200 && y < 100) continue; // the status block
            ++area;
            covered += pixels.at(x, y) != ofColor(0, 0, 0);
        }
    }
    return double(covered) / area;
}
