#include "ofBaseApp.h"

void ofBaseApp::onKeyPressed(ofKeyEventArgs& args) { keyPressed(args.key); }
void ofBaseApp::onKeyReleased(ofKeyEventArgs& args) { keyReleased(args.key); }

void ofBaseApp::onMouseMoved(ofMouseEventArgs& args) {
    mouseX = static_cast<int>(args.x);
    mouseY = static_cast<int>(args.y);
    mouseMoved(mouseX, mouseY);
}

void ofBaseApp::onMouseDragged(ofMouseEventArgs& args) {
    mouseX = static_cast<int>(args.x);
    mouseY = static_cast<int>(args.y);
    mouseDragged(mouseX, mouseY, args.button);
}

void ofBaseApp::onMousePressed(ofMouseEventArgs& args) {
    mouseX = static_cast<int>(args.x);
    mouseY = static_cast<int>(args.y);
    mousePressed(mouseX, mouseY, args.button);
}

void ofBaseApp::onMouseReleased(ofMouseEventArgs& args) {
    mouseX = static_cast<int>(args.x);
    mouseY = static_cast<int>(args.y);
    mouseReleased(mouseX, mouseY, args.button);
}

void ofBaseApp::onMouseScrolled(ofMouseEventArgs& args) {
    mouseScrolled(static_cast<int>(args.x), static_cast<int>(args.y), args.scrollX, args.scrollY);
}

void ofBaseApp::onMouseEntered(ofMouseEventArgs& args) {
    mouseEntered(static_cast<int>(args.x), static_cast<int>(args.y));
}

void ofBaseApp::onMouseExited(ofMouseEventArgs& args) {
    mouseExited(static_cast<int>(args.x), static_cast<int>(args.y));
}

void ofBaseApp::onWindowResized(ofResizeEventArgs& args) { windowResized(args.width, args.height); }
