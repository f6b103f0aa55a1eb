#pragma once

#include <memory>

#include "ofAppBaseWindow.h"
#include "ofRenderBackend.h"

// What the platform units give the shared toolkit; only the runner calls them.
std::unique_ptr<ofAppBaseWindow> ofCreatePlatformWindow(); // GLFW's, or the browser's canvas; not set up
std::unique_ptr<ofRenderBackend> ofCreateContextBackend(); // OpenGL 2.1 or WebGL 1; not attached
