// A few bodies in a small hidden window: they fall for a few frames of the toolkit's loop, and the
// program exits 0 only when they did, drawing as they go.
#include <cstdio>

#include "ofMain.h"
#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

namespace {
constexpr int kFrames = 20;
int status = 1; // set by the app as it exits
} // namespace

class fallingApp : public ofBaseApp {
  public:
    void setup() override {
        ofSetVerticalSync(false);
        physics.init();
        physics.setGravity(0, 10);
        physics.createBounds(0, 0, float(ofGetWidth()), float(ofGetHeight()));
        ball.setPhysics(1, 0.5f, 0.1f);
        ball.setup(physics.getWorld(), 100, 40, 10);
        box.setPhysics(1, 0.5f, 0.1f);
        box.setup(physics.getWorld(), 200, 40, 16, 12);
        shelf.setup(physics.getWorld(), 160, 200, 200, 8); // no density: static
    }

    void update() override {
        physics.update();
        if (++frames == kFrames) ofExit();
    }

    void draw() override {
        ofFill();
        ofSetHexColor(0x00FF00);
        ball.draw();
        ofSetHexColor(0xBF2545);
        box.draw();
        shelf.draw();
        physics.drawGround();
    }

    void exit() override {
        const bool fell = ball.getPosition().y > 41 && box.getPosition().y > 41;
        const bool stayed = shelf.getPosition().y == 200;
        const bool counted = physics.getBodyCount() == 4; // the walls and three shapes
        std::printf("consumer: %d frames, ball at y %.1f, box at y %.1f, %d bodies\n", frames,
                    double(ball.getPosition().y), double(box.getPosition().y), physics.getBodyCount());
        status = fell && stayed && counted && frames == kFrames ? 0 : 1;
    }

  private:
    ofxPhysicsWorld physics; // declared first, so the shapes leave it before it goes
    ofxPhysicsCircle ball;
    ofxPhysicsRect box;
    ofxPhysicsRect shelf;
    int frames = 0;
};

int main() {
    ofWindowSettings settings;
    settings.width = 320;
    settings.height = 240;
    settings.visible = false;
    settings.title = "consumer";
    if (!ofCreateWindow(settings)) return 1;
    ofRunApp(new fallingApp());
    return status;
}
