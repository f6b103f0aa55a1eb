#pragma once

#include <vector>

#include "ofMesh.h"
#include "ofVec3f.h"

// Fills closed outlines with triangles by the odd winding rule, using GLU's tessellator.
ofMesh ofTessellate(const std::vector<std::vector<ofPoint>>& outlines);
