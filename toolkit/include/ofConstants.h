#pragma once

#include <climits>

// Window modes for ofSetupOpenGL.
enum ofWindowMode {
    OF_WINDOW = 0,     // a normal window
    OF_FULLSCREEN = 1, // full screen on the primary monitor
};

// How meshes are drawn; ofMesh::draw() always fills. The same in the frame's batch and from a
// mesh's own buffers.
enum ofPolyRenderMode {
    OF_MESH_POINTS = 0,    // every vertex once, one pixel each, whatever the indices say
    OF_MESH_WIREFRAME = 1, // the edges of each triangle
    OF_MESH_FILL = 2,      // the triangles
};

// Key codes that are not characters. Printable keys arrive as their character's code.
enum {
    OF_KEY_BACKSPACE = 8,
    OF_KEY_TAB = 9,
    OF_KEY_RETURN = 13,
    OF_KEY_ESC = 27,
    OF_KEY_DEL = 127,
    OF_KEY_LEFT = 0x100,
    OF_KEY_UP,
    OF_KEY_RIGHT,
    OF_KEY_DOWN,
    OF_KEY_PAGE_UP,
    OF_KEY_PAGE_DOWN,
    OF_KEY_HOME,
    OF_KEY_END,
    OF_KEY_INSERT,
    OF_KEY_F1 = 0x200,
};

// Listener order of the application's own handlers; lower orders run first.
constexpr int OF_EVENT_ORDER_APP = 100;
// The frame loop's own binding (Escape ends it) listens here, once every other listener has run.
constexpr int OF_EVENT_ORDER_LAST = INT_MAX;

// OpenGL's buffer usages, for ofVboMesh::setUsage without including GL; the GL backend checks
// them against GL's own.
constexpr int OF_GL_STATIC_DRAW = 0x88E4;  // filled once, drawn many times
constexpr int OF_GL_DYNAMIC_DRAW = 0x88E8; // filled again and again
