#include "ofFpsCounter.h"

namespace {
constexpr double kWindowSeconds = 2.0;
}

void ofFpsCounter::tick(double nowSeconds) {
    times.push_back(nowSeconds);
    // The last two frames stay even when they are further apart than the window, so frames
    // slower than one in two seconds still read as their true rate rather than as 0.
    while (times.size() > 2 && times.front() < nowSeconds - kWindowSeconds) times.pop_front();
}

float ofFpsCounter::getFps() const {
    if (times.size() < 2) return 0;
    const double span = times.back() - times.front();
    if (span <= 0) return 0;
    return static_cast<float>((times.size() - 1) / span);
}
