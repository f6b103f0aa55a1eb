#pragma once

// Everything an application of the toolkit uses.
#include "ofAppRunner.h"
#include "ofBaseApp.h"
#include "ofColor.h"
#include "ofConstants.h"
#include "ofEvents.h"
#include "ofGLRenderer.h"
#include "ofGraphics.h"
#include "ofLog.h"
#include "ofMesh.h"
#include "ofPath.h"
#include "ofRectangle.h"
#include "ofUtils.h"
#include "ofVboMesh.h"
#include "ofVec2f.h"
#include "ofVec3f.h"
