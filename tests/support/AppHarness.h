#pragma once

#include "AppDriver.h"
#include "testApp.h"

// The real testApp in the real frame loop, set up and then driven a frame at a time.
using AppHarness = AppDriver<testApp>;
