#pragma once

// Screen pixels per metre of the physics world. Pixels are divided by it on the way into the
// world and metres multiplied by it on the way out. Both y axes point down, so nothing flips.
constexpr float kPixelsPerMetre = 30.0f;
