#pragma once

#include <deque>

// Frames per second over the last two seconds.
class ofFpsCounter {
  public:
    void tick(double nowSeconds);
    float getFps() const;

  private:
    std::deque<double> times; // frame times within the window, oldest first
};
