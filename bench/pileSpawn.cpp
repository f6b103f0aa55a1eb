#include "pileSpawn.h"

#include <algorithm>
#include <cmath>

#include "ofUtils.h"
#include "testApp.h"

void spawnPile(testApp& app, int n, int w, int h) {
    constexpr float margin = 25; // clear of the walls for the largest circle
    const float areaW = float(w) - 2 * margin, areaH = float(h) - 2 * margin;
    const int cols = std::max(1, int(std::lround(std::sqrt(double(n) * areaW / areaH))));
    const int rows = (n + cols - 1) / cols;
    const float cellW = areaW / float(cols), cellH = areaH / float(rows);
    // N bodies, always: 2000 of them in a 1280 x 720 world cover as much of it as the app takes
    // for a full window, where it would refuse the last few dozen that overlap a neighbour.
    const bool refusing = app.refuseWhereFull;
    app.refuseWhereFull = false;
    for (int i = 0; i < n; ++i) {
        const float cx = margin + (float(i % cols) + 0.5f) * cellW;
        const float cy = margin + (float(i / cols) + 0.5f) * cellH;
        app.mouseX = int(cx + ofRandom(-cellW / 4, cellW / 4));
        app.mouseY = int(cy + ofRandom(-cellH / 4, cellH / 4));
        app.keyPressed(i % 2 == 0 ? 'c' : 'b');
    }
    app.refuseWhereFull = refusing;
}
