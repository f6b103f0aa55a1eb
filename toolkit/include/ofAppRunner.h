#pragma once

#include <memory>

#include "ofAppGLFWWindow.h"
#include "ofConstants.h"

class ofBaseApp;

// Opens the window; exits the program with status 1 when no window can be had (no display, or
// the renderer's program does not build), before any frame.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
// The same with every setting; false when no window can be had.
bool ofCreateWindow(const ofWindowSettings& settings);
ofAppGLFWWindow* ofGetWindow(); // null before ofSetupOpenGL

// Takes ownership of the app, runs the frame loop until it ends and destroys the app.
int ofRunApp(ofBaseApp* app);
int ofRunApp(std::shared_ptr<ofBaseApp> app);

// The running loop, for the calls below; set by ofMainLoop.
class ofMainLoop;
void ofSetMainLoop(ofMainLoop* loop);

// The running frame loop's end: after this frame. Without a loop there is nothing to end.
void ofExit();
bool ofExitRequested();
void ofClearExitRequest();

int ofGetWidth();  // window pixels
int ofGetHeight(); // window pixels
void ofSetVerticalSync(bool on);
void ofToggleFullscreen();
void ofSetFullscreen(bool on);
float ofGetFrameRate(); // over the last 2 seconds
