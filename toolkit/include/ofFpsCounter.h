#pragma once

#include <deque>

// Frames per second over the last two seconds, or over the last frame when that took longer.
class ofFpsCounter {
  public:
    void tick(double nowSeconds);
    float getFps() const;

  private:
    std::deque<double> times; // frame times within the window, oldest first
};
