#include <algorithm>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

#include "ofUtils.h"

namespace {

TEST(ToString, IntsArePlainDecimal) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"}, {7, "7"}, {1280, "1280"}, {-7, "-7"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ofToString(c.value), c.text);
    }
}

TEST(ToString, FloatsRoundToTheGivenDigits) {
    const struct {
        float value;
        int precision;
        const char* text;
    } cases[] = {
        {60.0f, 1, "60.0"},  {59.94f, 1, "59.9"},   {0.0f, 1, "0.0"}, {59.96f, 1, "60.0"},    {9.96f, 1, "10.0"},
        {-2.34f, 1, "-2.3"}, {3.14159f, 2, "3.14"}, {59.6f, 0, "60"}, {1e6f, 1, "1000000.0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ofToString(c.value, c.precision), c.text);
    }
}

// No precision cuts the text, and none asks for more than a float's digits: INT_MAX once took
// 56 s and 10.5 GB, and 3e38 with 30 digits was cut at 63 characters.
TEST(ToString, FloatsKeepEveryDigitAndAPrecisionBeyondAFloatsDigitsIsBounded) {
    const std::string largest = ofToString(3e38f, 30);
    EXPECT_EQ(largest.size(), 39u + 1 + 30) << largest;
    EXPECT_EQ(largest.substr(0, 6), "300000");
    EXPECT_EQ(largest.substr(39), "." + std::string(30, '0'));

    // The least denormal's exact expansion is its last digit at the 149th place.
    const std::string least = ofToString(std::nextafter(0.0f, 1.0f), 149);
    EXPECT_EQ(least.size(), 2u + 149);
    EXPECT_EQ(least.back(), '5');
    EXPECT_EQ(ofToString(std::nextafter(0.0f, 1.0f), INT_MAX), least);
    EXPECT_EQ(ofToString(-3.4e38f, INT_MAX).size(), 1u + 39 + 1 + 149);
    EXPECT_EQ(ofToString(1.5f, INT_MIN), "2");
    EXPECT_EQ(ofToString(NAN, 3), "nan");
    EXPECT_EQ(ofToString(-INFINITY, 3), "-inf");
}

TEST(Random, StaysInTheHalfOpenRangeWhicheverWayTheArgumentsCome) {
    ofSeedRandom(12345);
    for (const auto& [a, b] : std::vector<std::pair<float, float>>{{4, 20}, {20, 4}, {-1, 1}}) {
        SCOPED_TRACE(std::to_string(a) + ", " + std::to_string(b));
        const float lo = std::min(a, b), hi = std::max(a, b);
        float least = hi, most = lo;
        for (int i = 0; i < 10000; ++i) {
            const float v = ofRandom(a, b);
            ASSERT_GE(v, lo);
            ASSERT_LT(v, hi);
            least = std::min(least, v);
            most = std::max(most, v);
        }
        // Spread over the whole range, not stuck at one end.
        EXPECT_LT(least, lo + 0.01f * (hi - lo));
        EXPECT_GT(most, hi - 0.01f * (hi - lo));
    }
}

TEST(Random, OneFloatWideRangeNeverReturnsItsTop) {
    // Half of all draws round up to the top when converted to float.
    const float lo = 1.0f, hi = std::nextafter(1.0f, 2.0f);
    ofSeedRandom(1);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(ofRandom(lo, hi), lo);
}

TEST(Random, EqualBoundsReturnThem) {
    EXPECT_EQ(ofRandom(5, 5), 5);
    EXPECT_EQ(ofRandom(-2.5f, -2.5f), -2.5f);
}

TEST(Random, SeedingRepeatsTheSequence) {
    auto draws = [] {
        std::vector<float> v;
        for (int i = 0; i < 20; ++i) v.push_back(ofRandom(0, 100));
        return v;
    };
    ofSeedRandom(42);
    const std::vector<float> first = draws();
    ofSeedRandom(42);
    EXPECT_EQ(draws(), first);
    ofSeedRandom(43);
    EXPECT_NE(draws(), first);
}

} // namespace
