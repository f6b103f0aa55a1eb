#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofRenderBackend.h"

// What a platform gives the shared toolkit. Each platform's units define these, and exactly one
// platform is linked: GLFW and OpenGL 2.1 on the desktop, the browser's canvas and WebGL 1 on the
// web.

// A window of the platform's, not yet set up.
std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow();
// The backend that draws in the platform's context, not yet attached.
std::unique_ptr<ofRenderBackend> ofCreateContextBackend();
