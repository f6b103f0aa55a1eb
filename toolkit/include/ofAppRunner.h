#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofConstants.h"
#include "ofRenderBackend.h"
#include "ofTessellator.h"

class ofBaseApp;
class ofMainLoop;

// What a platform plugs into the toolkit when its window opens: the window, the backend that draws
// in its context and the tessellator that fills paths.
struct ofPlatform {
    std::unique_ptr<ofAppBaseWindow> (*createWindow)() = nullptr;  // not set up
    std::unique_ptr<ofRenderBackend> (*createBackend)() = nullptr; // null: the renderer stays on its null backend
    ofTessellator tessellator = nullptr;                           // null: paths keep the one plugged in
};

// The platform library's (GLFW's window and OpenGL on the desktop, the page's canvas and WebGL in
// a browser); a program that opens no window needs neither these calls nor that library.
// Opens the window; exits the program with status 1 when no window can be had (no display, a
// side below 1 pixel, or the renderer's program does not build), before any frame. A window larger
// than the context can draw is made as large as it can. Standard input and outputs that were
// closed are opened on /dev/null first.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);
// The same with every setting; false when no window can be had.
bool ofCreateWindow(const ofWindowSettings& settings);
const ofPlatform& ofGetPlatform();

// The toolkit core's. The window of the platform given: the renderer attached to its context, its
// tessellator plugged in; false when no window can be had. A program has one window: while it is
// open, another call keeps it and says so.
bool ofCreateWindow(const ofWindowSettings& settings, const ofPlatform& platform);
// A window of no platform (ofAppNullWindow): frames run and draw into the renderer's batch with no
// display, no context and no tessellator.
const ofPlatform& ofNullPlatform();
ofAppBaseWindow* ofGetWindow(); // the window; null before one is created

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
