#pragma once

#include <string>

#include "ofColor.h"
#include "ofGLRenderer.h"
#include "ofVec3f.h"

// Drawing through the current renderer, in window pixels.

// Sets the background colour and clears to it now; the frame loop also clears to it every frame.
void ofBackground(int grey, int alpha = 255);
void ofBackground(int r, int g, int b, int alpha = 255);

void ofSetColor(int r, int g, int b); // opaque
void ofSetColor(int r, int g, int b, int a);
void ofSetColor(const ofColor& color);
void ofSetHexColor(int hex); // 0xRRGGBB, opaque
void ofFill();
void ofNoFill();
void ofSetLineWidth(float width);         // pixels, more than 0 and up to 16384
void ofSetCircleResolution(int segments); // 3 to 1024
void ofEnableAlphaBlending();
void ofDisableAlphaBlending();
void ofPushStyle();
void ofPopStyle();

void ofPushMatrix();
void ofPopMatrix();
void ofTranslate(float x, float y, float z = 0);
void ofTranslate(const ofPoint& p);
void ofRotate(float degrees); // about the screen normal
void ofRotate(float degrees, float axisX, float axisY, float axisZ);

void ofCircle(float x, float y, float radius);
void ofCircle(const ofPoint& center, float radius);
void ofLine(float x1, float y1, float x2, float y2);
void ofLine(const ofPoint& a, const ofPoint& b);
void ofDrawBitmapString(const std::string& text, float x, float y);
