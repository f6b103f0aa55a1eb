#pragma once

#include "ofAppRunner.h"
#include "ofMainLoop.h"

// Makes a loop that a test drives itself the running one (ofExit and ofGetFrameRate reach it),
// for the life of the object, as ofRunApp does for the loop it runs.
class RunningLoop {
  public:
    explicit RunningLoop(ofMainLoop& loop) { ofSetMainLoop(&loop); }
    ~RunningLoop() { ofSetMainLoop(nullptr); }
    RunningLoop(const RunningLoop&) = delete;
    RunningLoop& operator=(const RunningLoop&) = delete;
};

// Whether the running loop has been asked to end, and taking the request back so that a test can
// go on stepping it.
inline bool ofExitRequested() { return ofGetMainLoop() && ofGetMainLoop()->exitRequested(); }
inline void ofClearExitRequest() {
    if (ofGetMainLoop()) ofGetMainLoop()->clearExitRequest();
}
