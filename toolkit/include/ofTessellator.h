#pragma once

#include <vector>

#include "ofMesh.h"
#include "ofVec3f.h"

// What fills a path: closed outlines to triangles by the odd winding rule. The platform brings one
// (GLU's) and plugs it in when it opens its window (ofCreateWindow), or a program without a window
// plugs it in itself; until then a path's tessellation is empty.
using ofTessellator = ofMesh (*)(const std::vector<std::vector<ofPoint>>& outlines);

void ofSetTessellator(ofTessellator tessellator); // null unplugs it
ofTessellator ofGetTessellator();
