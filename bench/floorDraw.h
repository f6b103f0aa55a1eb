#pragma once

#include <cstdint>
#include <string>
#include <vector>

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
    // Draws the triangles under the projection the renderer's setupScreen left, then waits for the
    // card; the caller sets up and clears the screen through the renderer, as the app's draw does.
    void draw();
    size_t triangles() const { return indexCount / 3; }

  private:
    unsigned int vertexBuffer = 0;
    unsigned int indexBuffer = 0;
    size_t indexCount = 0;
};

// GL_RENDERER and GL_VERSION, for the report.
std::string glDescription();
