#pragma once

#include <gtest/gtest.h>
#include <memory>

#include "ofAppRunner.h"
#include "ofGLRenderer.h"
#include "ofMainLoop.h"
#include "testApp.h"

// The test process's one window: hidden, 1280 x 720, made on first use.
inline ofAppGLFWWindow& testWindow() {
    if (!ofGetWindow()) {
        ofWindowSettings settings;
        settings.width = 1280;
        settings.height = 720;
        settings.visible = false;
        settings.title = "sandbox tests";
        if (!ofCreateWindow(settings)) {
            ADD_FAILURE() << "no window: these tests need an X display (make test starts Xvfb)";
            std::abort();
        }
    }
    return *ofGetWindow();
}

// The real testApp in the real frame loop, set up and then driven a frame at a time.
class AppHarness {
  public:
    AppHarness() : app(std::make_shared<testApp>()), loop(testWindow(), app) {
        ofSetVerticalSync(false); // frames as fast as the test wants them
        loop.setup();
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
        return pixels;
    }

    std::shared_ptr<testApp> app;
    ofMainLoop loop;
};
