#pragma once

class testApp;

// Makes the benchmark's pile in a world of w x h pixels: n bodies, half circles, half boxes, made
// the way a user makes them, the cursor put somewhere, then c or b. A jittered grid over the whole
// world, so nothing starts deep inside another body; gravity then packs them against the top wall.
// The same bodies come of the same seed (ofSeedRandom) natively and in the browser.
void spawnPile(testApp& app, int n, int w, int h);
