#pragma once

#include <algorithm>
#include <array>
#include <box2d/box2d.h>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <vector>

#include "LogCapture.h"
#include "ofDrawList.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsScale.h"
#include "ofxPhysicsWorld.h"

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

inline std::ostream& operator<<(std::ostream& out, const ofVec2f& p) { return out << "(" << p.x << ", " << p.y << ")"; }

inline b2Vec2 metres(float xPixels, float yPixels) { return {xPixels / kPixelsPerMetre, yPixels / kPixelsPerMetre}; }

// An initialised world without walls or gravity, stepped at 60 fps. Log lines go to `log`, which
// is declared first so it outlives everything; shapes declared in a test or in a derived fixture
// go before `physics`, as they must.
class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        physics.init();
        physics.setGravity(0, 0);
        physics.setFPS(60);
        log.clear();
    }

    void step(int frames) {
        for (int i = 0; i < frames; ++i) physics.update();
    }

    LogCapture log{OF_LOG_NOTICE};
    ofxPhysicsWorld physics;
};

// The renderer's batch at the start of a frame (empty, identity transform) and with a known style,
// so that a test reads only what it drew, whatever an earlier test in the same program left.
inline const ofDrawList& freshBatch() {
    const auto& renderer = ofGetCurrentRenderer();
    renderer->beginFrame(1280, 720, 1280, 720);
    ofFill();
    ofSetColor(255, 255, 255);
    return renderer->getDrawList();
}

inline b2Vec2 vertexAt(const ofDrawList& list, uint32_t index) {
    const ofDrawVertex& v = list.vertices.at(index);
    return {v.x, v.y};
}

// A segment with its end points in a fixed order, so segments compare whatever way they run.
using Segment = std::array<float, 4>;

inline Segment segment(b2Vec2 a, b2Vec2 b) {
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) std::swap(a, b);
    return {a.x, a.y, b.x, b.y};
}

inline std::vector<Segment> sorted(std::vector<Segment> segments) {
    std::sort(segments.begin(), segments.end());
    return segments;
}
