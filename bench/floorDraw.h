#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ofColor.h"

// One vertex of the floor: window pixels and an RGBA colour packed as the renderer packs it.
struct FloorVertex {
    float x;
    float y;
    uint32_t color;
};

// The cheapest way we know to put the pile's triangles on screen: everything in buffers on the
// card, built once, drawn with one call. The app's draw is compared against it.
class FloorDraw {
  public:
    FloorDraw() = default;
    ~FloorDraw(); // needs the context still current
    FloorDraw(const FloorDraw&) = delete;
    FloorDraw& operator=(const FloorDraw&) = delete;

    void upload(const std::vector<FloorVertex>& vertices, const std::vector<uint32_t>& indices);
    // Clears to the background, draws the triangles under the renderer's projection, waits for the card.
    void draw(int windowWidth, int windowHeight, int framebufferWidth, int framebufferHeight,
              const ofColor& background);
    size_t triangles() const { return indexCount / 3; }

  private:
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    size_t indexCount = 0;
};

// GL_RENDERER and GL_VERSION, for the report.
std::string glDescription();
