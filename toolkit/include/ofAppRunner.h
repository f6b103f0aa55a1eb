#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofConstants.h"

class ofBaseApp;
class ofMainLoop;

// Opens the window; exits the program with status 1 when no window can be had (no display, a
// side below 1 pixel, or the renderer's program does not build), before any frame. A window larger
// than the context can draw is made as large as it can. Standard input and outputs that were
// closed are opened on /dev/null first.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
// The same with every setting; false when no window can be had. A program has one window: while it
// is open, another call keeps it and says so.
bool ofCreateWindow(const ofWindowSettings& settings);
ofAppBaseWindow* ofGetWindow(); // the platform's window; null before ofSetupOpenGL

// Takes ownership of the app, runs the frame loop until it ends and destroys the app. In a
// browser it returns once the first frame is scheduled, and the loop ends later. 1, and nothing
// run (the app destroyed), without a window or an app, or while a loop runs already.
int ofRunApp(ofBaseApp* app);
int ofRunApp(std::shared_ptr<ofBaseApp> app);

// The running loop, which ofExit and ofGetFrameRate reach: ofRunApp sets it for the loop it runs,
// and so does whatever else runs a loop itself, a frame at a time (tests, benchmarks). Null when
// no loop runs.
void ofSetMainLoop(ofMainLoop* loop);
ofMainLoop* ofGetMainLoop();

// The running frame loop's end: after this frame. Without a loop there is nothing to end.
void ofExit();

int ofGetWidth();  // window pixels
int ofGetHeight(); // window pixels
void ofSetVerticalSync(bool on);
void ofToggleFullscreen();
void ofSetFullscreen(bool on);
float ofGetFrameRate(); // over the last 2 seconds
