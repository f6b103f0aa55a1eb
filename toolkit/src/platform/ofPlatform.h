#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofRenderBackend.h"
#include "ofTessellator.h"

// What the platform units define for ofGetPlatform (ofPlatform.cpp), the only caller.
std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow(); // GLFW's, or the browser's canvas; not set up
std::unique_ptr<ofRenderBackend> ofCreateContextBackend(); // OpenGL 2.1 or WebGL 1; not attached
ofMesh ofGLUTessellate(const std::vector<std::vector<ofPoint>>& outlines); // GLU's, in ofTessellator.cpp
