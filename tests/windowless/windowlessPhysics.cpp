// A physics program that never opens a window, linked with the toolkit's core alone: a circle and
// a box fall onto the floor of a walled world. Exits 0 when both came to rest on it.
#include <cmath>
#include <cstdio>

#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"
#include "ofxPhysicsWorld.h"

int main() {
    ofxPhysicsWorld world;
    world.init();
    world.setGravity(0, 10);
    world.setFPS(60);
    world.createBounds(0, 0, 800, 600);
    ofxPhysicsCircle ball;
    ball.setPhysics(1, 0, 0.3);
    ball.setup(world.getWorld(), 300, 100, 15);
    ofxPhysicsRect box;
    box.setPhysics(1, 0, 0.3);
    box.setup(world.getWorld(), 500, 100, 20, 10);
    for (int step = 0; step < 300; ++step) world.update();
    const float ballY = ball.getPosition().y, boxY = box.getPosition().y;
    std::printf("ball at y %.1f px, box at y %.1f px, %d bodies\n", ballY, boxY, world.getBodyCount());
    const bool rested = std::fabs(ballY - 585) < 1 && std::fabs(boxY - 595) < 1 && world.getBodyCount() == 3;
    return rested ? 0 : 1;
}
