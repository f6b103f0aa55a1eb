#pragma once

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>

#include "RunningLoop.h"
#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofMainLoop.h"

// Whether this process's window is the toolkit's null window: SANDBOX_TEST_WINDOW=null, which
// tests/CMakeLists.txt sets for the tests that read no pixels, so that they need no display.
inline bool testWindowIsNull() {
    const char* window = std::getenv("SANDBOX_TEST_WINDOW");
    return window && std::strcmp(window, "null") == 0;
}

// The test process's one window: hidden, 1280 x 720, made on first use; GLFW's on the test display,
// or the null window (see testWindowIsNull), where frames draw into the renderer's batch alone.
inline ofAppBaseWindow& testWindow() {
    if (!ofGetWindow()) {
        ofWindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.visible = false;
        settings.title = "sandbox tests";
        if (!(testWindowIsNull() ? ofCreateWindow(settings, ofNullPlatform()) : ofCreateWindow(settings))) {
            ADD_FAILURE() << "no window: these tests need an X display (make test starts Xvfb)";
            std::abort();
        }
    }
    return *ofGetWindow();
}

// An app of the toolkit in the real frame loop, set up and then driven a frame at a time.
template <class App> class AppDriver {
  public:
    AppDriver() : app(std::make_shared<App>()), loop(testWindow(), app) {
        loop.setup();
        ofSetVerticalSync(false); // after the app's setup, which asks for it: frames as fast as they come
    }

    void frame() { loop.frame(); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) loop.frame();
    }
    // One frame, with the picture read back before it is swapped away.
    ofFramePixels frameAndRead() {
        loop.updateAndDraw();
        ofFramePixels pixels = ofGetCurrentRenderer()->readPixels();
        loop.present();
        loop.pace();
        loop.pollInput();
        return pixels;
    }

    std::shared_ptr<App> app;
    ofMainLoop loop;
    RunningLoop running{loop};
};
