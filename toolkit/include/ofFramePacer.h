#pragma once

#include <limits>

// When a loop that holds its frames to a rate itself lets the next one begin: one period after
// the last began, on a steady beat, so that waits which overshoot do not add up; a frame that ends
// late begins the beat again from itself rather than being followed by a burst that catches up.
class ofFramePacer {
  public:
    // Seconds on the caller's clock at which the next frame begins, for a frame that ended at
    // nowSeconds; never before nowSeconds. At once without a positive rate.
    double nextStart(double nowSeconds, double framesPerSecond);
    // Seconds at which the frame after the one nextStart began last is due on the beat, even
    // where that has passed; the lowest double before any beat or without a positive rate.
    double nextDue() const;

  private:
    double lastStart = std::numeric_limits<double>::lowest(); // seconds; none yet
    double period = 0;                                        // seconds, of the last rate; 0 for none
};
