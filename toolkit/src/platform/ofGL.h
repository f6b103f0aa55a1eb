#pragma once

// OpenGL 2.1 on the desktop, WebGL 1 (OpenGL ES 2.0) in a browser: the toolkit calls only what both have.
#ifdef __EMSCRIPTEN__
#include <GLES2/gl2.h>
#else
#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#endif
