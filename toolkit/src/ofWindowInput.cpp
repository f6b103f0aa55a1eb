/*
 * Turns a window's raw keys, buttons, cursor and touches into the toolkit's events. It remembers
 * the held keys, the held buttons as bits, the cursor's place and the one finger that acts as
 * button 0.
 */
#include "ofWindowInput.h"

#include "ofEvents.h"

namespace {
constexpr int kButtons = 16; // more than any mouse reports; presses beyond are ignored
}

void ofWindowInput::keyPressed(int nativeKey, int character) {
    // Kept for the release, which brings only the native key: a key pressed as 'A' is released as
    // 'A', even if shift went up first.
    typed[nativeKey] = character;
    ofNotifyKeyPressed(character);
}

bool ofWindowInput::keyReleased(int nativeKey) {
    const auto held = typed.find(nativeKey);
    // A release without a recorded press raises no event.
    if (held == typed.end()) return false;
    const int character = held->second;
    typed.erase(held);
    ofNotifyKeyReleased(character);
    return true;
}

void ofWindowInput::characterTyped(int character) { ofNotifyKeyPressed(character); }

void ofWindowInput::placeCursor(float x, float y) {
    cursorX = x;
    cursorY = y;
}

void ofWindowInput::cursorMoved(float x, float y) {
    placeCursor(x, y);
    if (buttonsDown) {
        ofNotifyMouseDragged(x, y, lastButton);
    } else {
        ofNotifyMouseMoved(x, y);
    }
}

void ofWindowInput::buttonPressed(int button) {
    if (button < 0 || button >= kButtons) return;
    // One bit a button: 0 and 2 held together make 1 | 4 = 5.
    buttonsDown |= 1 << button;
    lastButton = button;
    ofNotifyMousePressed(cursorX, cursorY, button);
}

bool ofWindowInput::buttonReleased(int button) {
    if (button < 0 || button >= kButtons || !isButtonDown(button)) return false;
    buttonsDown &= ~(1 << button);
    ofNotifyMouseReleased(cursorX, cursorY, button);
    return true;
}

void ofWindowInput::scrolled(float dx, float dy) { ofNotifyMouseScrolled(cursorX, cursorY, dx, dy); }

void ofWindowInput::cursorEntered(bool entered) {
    if (entered) {
        ofNotifyMouseEntered(cursorX, cursorY);
    } else {
        ofNotifyMouseExited(cursorX, cursorY);
    }
}

void ofWindowInput::fingerDown(int id, float x, float y) {
    // Further fingers are ignored while one is down, as is a touch while button 0 is held.
    if (finger != kNoFinger || isButtonDown(0)) return;
    finger = id;
    placeCursor(x, y);
    buttonPressed(0);
}

void ofWindowInput::fingerMoved(int id, float x, float y) {
    if (id == finger) cursorMoved(x, y);
}

void ofWindowInput::fingerUp(int id, float x, float y) {
    if (id != finger) return;
    finger = kNoFinger;
    // Placed first, so the release event carries the point where the finger lifted.
    placeCursor(x, y);
    buttonReleased(0);
}
