// Compiled, never run, by the suite: with DELETE_THROUGH_BASE defined it must not compile, since
// the shape base's destructor is not virtual and deleting a shape through it would be undefined.
#include <memory>

#include "ofxPhysicsCircle.h"
#include "ofxPhysicsRect.h"

void shapesOwnedThroughTheirOwnClass() {
    auto circle = std::make_unique<ofxPhysicsCircle>();
    auto box = std::make_shared<ofxPhysicsRect>();
    // A shared pointer keeps the deleter of the class it was made with, so a base one is safe.
    std::shared_ptr<ofxPhysicsShape> shape = box;
}

#ifdef DELETE_THROUGH_BASE
void shapeOwnedThroughTheBase() { std::unique_ptr<ofxPhysicsShape> shape = std::make_unique<ofxPhysicsCircle>(); }
#endif
