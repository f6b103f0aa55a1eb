/*
 * Forwards the global drawing calls to the current renderer and keeps no state of its own. Colour,
 * fill, line width, blending and matrix changes are made on that renderer, so they stay in force
 * for later shapes until changed or popped. Integer colours are limited to 0..255 on the way,
 * while a ready ofColor goes through as it is.
 */
#include "ofGraphics.h"

namespace {
// Looked up at each call and not kept, so a call reaches whichever renderer is current at that
// moment.
ofGLRenderer& renderer() { return *ofGetCurrentRenderer(); }

// Limits before narrowing: 300 gives 255 and -20 gives 0, where the bare cast would wrap 300 round
// to 44.
uint8_t channel(int v) { return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); }
} // namespace

void ofBackground(int grey, int alpha) { ofBackground(grey, grey, grey, alpha); }

void ofBackground(int r, int g, int b, int alpha) {
    // The colour is set before the clear, so that the clear can use it.
    renderer().setBackgroundColor({channel(r), channel(g), channel(b), channel(alpha)});
    renderer().clear();
}

void ofSetColor(int r, int g, int b) { ofSetColor(r, g, b, 255); }
void ofSetColor(int r, int g, int b, int a) { renderer().setColor({channel(r), channel(g), channel(b), channel(a)}); }
void ofSetColor(const ofColor& color) { renderer().setColor(color); }
void ofSetHexColor(int hex) { renderer().setColor(ofColor::fromHex(static_cast<uint32_t>(hex))); }
void ofFill() { renderer().setFill(true); }
void ofNoFill() { renderer().setFill(false); }
void ofSetLineWidth(float width) { renderer().setLineWidth(width); }
void ofSetCircleResolution(int segments) { renderer().setCircleResolution(segments); }
void ofEnableAlphaBlending() { renderer().setBlending(true); }
void ofDisableAlphaBlending() { renderer().setBlending(false); }
void ofPushStyle() { renderer().pushStyle(); }
void ofPopStyle() { renderer().popStyle(); }

void ofPushMatrix() { renderer().pushMatrix(); }
void ofPopMatrix() { renderer().popMatrix(); }
void ofTranslate(float x, float y, float z) { renderer().translate(x, y, z); }
void ofTranslate(const ofPoint& p) { renderer().translate(p.x, p.y, p.z); }
// A flat rotation is a turn about the z axis.
void ofRotate(float degrees) { renderer().rotate(degrees, 0, 0, 1); }
void ofRotate(float degrees, float axisX, float axisY, float axisZ) { renderer().rotate(degrees, axisX, axisY, axisZ); }

void ofCircle(float x, float y, float radius) { renderer().drawCircle(x, y, radius); }
void ofCircle(const ofPoint& center, float radius) { renderer().drawCircle(center.x, center.y, radius); }
void ofLine(float x1, float y1, float x2, float y2) { renderer().drawLine({x1, y1}, {x2, y2}); }
void ofLine(const ofPoint& a, const ofPoint& b) { renderer().drawLine(a, b); }
void ofDrawBitmapString(const std::string& text, float x, float y) { renderer().drawString(text, x, y, 0); }
