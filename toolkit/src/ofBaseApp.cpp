/*
 * Connects an app object to the toolkit's events and hands each one to the app's own overridable
 * methods. One list pairs every event with the member that receives it, and both adding and
 * removing listeners walk that list. The on... members unpack the event arguments, and mouse
 * coordinates pass through truncated on their way from float to int. Moves, drags, presses and
 * releases also update mouseX and mouseY, which stand in when a later coordinate is not a number.
 */
#include "ofBaseApp.h"

#include <cmath>
#include <limits>

#include "ofConstants.h"

namespace {
// The entry points and the events they listen to, registered and removed as one list.
template <typename F> void forEachEntryPoint(F&& f) {
    // The touch events go straight to the app's methods, while the others pass through an on...
    // member that unpacks them.
    ofCoreEvents& e = ofEvents();
    f(e.windowResized, &ofBaseApp::onWindowResized);
    f(e.keyPressed, &ofBaseApp::onKeyPressed);
    f(e.keyReleased, &ofBaseApp::onKeyReleased);
    f(e.mouseMoved, &ofBaseApp::onMouseMoved);
    f(e.mouseDragged, &ofBaseApp::onMouseDragged);
    f(e.mousePressed, &ofBaseApp::onMousePressed);
    f(e.mouseReleased, &ofBaseApp::onMouseReleased);
    f(e.mouseScrolled, &ofBaseApp::onMouseScrolled);
    f(e.mouseEntered, &ofBaseApp::onMouseEntered);
    f(e.mouseExited, &ofBaseApp::onMouseExited);
    f(e.fileDragEvent, &ofBaseApp::onDragEvent);
    f(e.messageEvent, &ofBaseApp::onMessage);
    f(e.touchDown, &ofBaseApp::touchDown);
    f(e.touchMoved, &ofBaseApp::touchMoved);
    f(e.touchUp, &ofBaseApp::touchUp);
    f(e.touchDoubleTap, &ofBaseApp::touchDoubleTap);
    f(e.touchCancelled, &ofBaseApp::touchCancelled);
}
} // namespace

void ofAddAppListeners(ofBaseApp& app) {
    // The lambda is generic because the events carry different argument types, and so the methods
    // differ in type as well.
    forEachEntryPoint([&app](auto& event, auto method) { ofAddListener(event, &app, method, OF_EVENT_ORDER_APP); });
}

// Removal names the same event, object and method as the registration did, so it must be given the
// same app object.
void ofRemoveAppListeners(ofBaseApp& app) {
    forEachEntryPoint([&app](auto& event, auto method) { ofRemoveListener(event, &app, method); });
}

namespace {
// An event's coordinate as the int the app gets: truncated towards zero, saturated beyond the
// range of an int, and `unknown` when it is not a number. A plain cast of such floats is
// undefined behaviour.
int truncated(float v, int unknown) {
    // Tested first, because a NaN fails both range tests below and would reach the cast.
    if (std::isnan(v)) return unknown;
    // The largest int has no exact float, so the bound is 2^31 and is itself excluded; -2^31 is
    // exact and fits, so the lower test is strict. 12.9 gives 12 and -0.9 gives 0.
    if (v >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (v < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}
} // namespace

void ofBaseApp::onKeyPressed(ofKeyEventArgs& args) { keyPressed(args.key); }
void ofBaseApp::onKeyReleased(ofKeyEventArgs& args) { keyReleased(args.key); }

// The members are stored before the call, so the app finds the new position in them too.
void ofBaseApp::onMouseMoved(ofMouseEventArgs& args) {
    mouseX = truncated(args.x, mouseX);
    mouseY = truncated(args.y, mouseY);
    mouseMoved(mouseX, mouseY);
}

void ofBaseApp::onMouseDragged(ofMouseEventArgs& args) {
    mouseX = truncated(args.x, mouseX);
    mouseY = truncated(args.y, mouseY);
    mouseDragged(mouseX, mouseY, args.button);
}

void ofBaseApp::onMousePressed(ofMouseEventArgs& args) {
    mouseX = truncated(args.x, mouseX);
    mouseY = truncated(args.y, mouseY);
    mousePressed(mouseX, mouseY, args.button);
}

void ofBaseApp::onMouseReleased(ofMouseEventArgs& args) {
    mouseX = truncated(args.x, mouseX);
    mouseY = truncated(args.y, mouseY);
    mouseReleased(mouseX, mouseY, args.button);
}

// Scrolling, entering and leaving report their position without storing it: mouseX and mouseY keep
// the last move, drag, press or release.
void ofBaseApp::onMouseScrolled(ofMouseEventArgs& args) {
    mouseScrolled(truncated(args.x, mouseX), truncated(args.y, mouseY), args.scrollX, args.scrollY);
}

void ofBaseApp::onMouseEntered(ofMouseEventArgs& args) {
    mouseEntered(truncated(args.x, mouseX), truncated(args.y, mouseY));
}

void ofBaseApp::onMouseExited(ofMouseEventArgs& args) {
    mouseExited(truncated(args.x, mouseX), truncated(args.y, mouseY));
}

void ofBaseApp::onWindowResized(ofResizeEventArgs& args) { windowResized(args.width, args.height); }
void ofBaseApp::onDragEvent(ofDragInfo& args) { dragEvent(args); }
void ofBaseApp::onMessage(ofMessage& args) { gotMessage(args); }
