/*
 * Spaces frame starts one period apart; a late frame starts at once, without catching up.
 */
#include "ofFramePacer.h"

double ofFramePacer::nextStart(double nowSeconds, double framesPerSecond) {
    const double due = framesPerSecond > 0 ? lastStart + 1 / framesPerSecond : nowSeconds;
    lastStart = nowSeconds < due ? due : nowSeconds;
    return lastStart;
}
