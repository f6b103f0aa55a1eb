/*
 * Spaces frame starts one period apart; a late frame starts at once and later ones count from it,
 * without catching up.
 */
#include "ofFramePacer.h"

double ofFramePacer::nextStart(double nowSeconds, double framesPerSecond) {
    period = framesPerSecond > 0 ? 1 / framesPerSecond : 0;
    const double due = period > 0 ? lastStart + period : nowSeconds;
    lastStart = nowSeconds < due ? due : nowSeconds;
    return lastStart;
}

double ofFramePacer::nextDue() const { return period > 0 ? lastStart + period : std::numeric_limits<double>::lowest(); }
