/*
 * Supplies random numbers from one shared engine and turns numbers into text.
 */
#include "ofUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <unistd.h>

namespace {
std::mt19937& generator() {
    // Seeded once, at first use; the process id makes programs started at the same clock tick
    // differ.
    static std::mt19937 engine(
        static_cast<unsigned int>(std::chrono::high_resolution_clock::now().time_since_epoch().count()) ^
        static_cast<unsigned int>(getpid()));
    return engine;
}
} // namespace

float ofRandom(float min, float max) {
    if (min > max) std::swap(min, max);
    // Returns before a number is drawn, so an empty range does not advance the sequence.
    if (min == max) return min;
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // Worked in double, where the difference of two large floats cannot overflow.
    float value = static_cast<float>(min + (double(max) - double(min)) * unit(generator()));
    // Rounding to float can land on max itself, which the range excludes.
    if (value >= max) value = std::nextafter(max, min);
    return value;
}

void ofSeedRandom(unsigned int seed) { generator().seed(seed); }

std::string ofToString(int value) { return std::to_string(value); }

std::string ofToString(float value, int precision) {
    precision = std::clamp(precision, 0, ofToStringMaxPrecision);
    // The first call only measures; the second writes, its extra byte being the terminating null.
    std::string text(std::snprintf(nullptr, 0, "%.*f", precision, double(value)), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", precision, double(value));
    return text;
}
