#include "ofUtils.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {
std::mt19937& generator() {
    static std::mt19937 engine(
        static_cast<unsigned int>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
        static_cast<unsigned int>(getpid()));
    return engine;
}
} // namespace

float ofRandom(float min, float max) {
    if (min > max) std::swap(min, max);
    if (min == max) return min;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    float value = static_cast<float>(min + (double(max) - double(min)) * unit(generator()));
    // Rounding to float can land on max itself, which the range excludes.
    if (value >= max) value = std::nextafter(max, min);
    return value;
}

void ofSeedRandom(unsigned int seed) { generator().seed(seed); }

std::string ofToString(int value) { return std::to_string(value); }

std::string ofToString(float value, int precision) {
    if (precision < 0) precision = 0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*f", precision, double(value));
    return buffer;
}
