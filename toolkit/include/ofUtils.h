#pragma once

#include <string>

// A uniform float in [min, max); the arguments may come in either order. Seeded from the clock
// and the process id at start-up.
float ofRandom(float min, float max);
// Makes ofRandom repeatable, for tests.
void ofSeedRandom(unsigned int seed);

// Plain decimal.
std::string ofToString(int value);
// A float's exact decimal digits end by the 149th after the point (its least denormal, 2^-149);
// further ones are all zero, and a precision beyond it is taken as this.
constexpr int ofToStringMaxPrecision = 149;
// Fixed notation with the given number of digits after the point, every digit of the integer
// part kept (39 for the largest float).
std::string ofToString(float value, int precision);

constexpr float OF_PI = 3.14159265358979323846f;
inline float ofRadToDeg(float radians) { return radians * (180.0f / OF_PI); }
inline float ofDegToRad(float degrees) { return degrees * (OF_PI / 180.0f); }
