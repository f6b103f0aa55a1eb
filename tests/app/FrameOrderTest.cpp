// The real app in the real window, played the same script of frames in the loop's two orders: the
// worlds must be the same bit for bit, and the pictures read back the same pixel for pixel.
#include <gtest/gtest.h>
#include <vector>

#include "AppHarness.h"
#include "WorldDigest.h"
#include "ofEvents.h"
#include "ofUtils.h"

namespace {

struct Played {
    std::vector<uint64_t> digests;       // after every frame
    std::vector<ofFramePixels> pictures; // of the frames read back
};

// Shapes from the keys at spots all over the window, and a big circle made, held, dragged and
// thrown; some frames are read back.
Played play(ofFrameOrder order) {
    ofSeedRandom(11);
    AppHarness harness;
    harness.loop.setFrameOrder(order);
    Played played;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame < 90 && frame % 3 == 0) {
            ofNotifyMouseMoved(float(100 + 13 * frame), float(650 - 5 * frame));
            ofNotifyKeyPressed(frame % 2 ? 'b' : 'c');
        }
        if (frame == 100) ofNotifyMousePressed(640, 500, 0);
        if (frame > 100 && frame <= 120) ofNotifyMouseDragged(float(640 + 8 * (frame - 100)), 500, 0);
        if (frame == 121) ofNotifyMouseReleased(800, 500, 0);
        if (frame % 60 == 59) {
            played.pictures.push_back(harness.frameAndRead());
        } else {
            harness.frame();
        }
        played.digests.push_back(worldDigest(*harness.app->physics.getWorld()));
    }
    return played;
}

// Pixels that differ, outside the status block, whose frame rate is the clock's.
int differingPixels(const ofFramePixels& a, const ofFramePixels& b) {
    int differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            if (x >= 200 || y >= 100) differing += a.at(x, y) != b.at(x, y);
        }
    }
    return differing;
}

TEST(LoopOrder, TheWorldAndEveryPictureReadBackAreTheSameInEitherOrder) {
    const Played sequential = play(ofFrameOrder::sequential), overlapped = play(ofFrameOrder::overlapped);
    ASSERT_EQ(sequential.digests.size(), overlapped.digests.size());
    for (size_t i = 0; i < sequential.digests.size(); ++i) {
        ASSERT_EQ(sequential.digests[i], overlapped.digests[i]) << "the worlds part after frame " << i;
    }
    ASSERT_EQ(sequential.pictures.size(), 4u);
    for (size_t i = 0; i < sequential.pictures.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(sequential.pictures[i].width, 1280);
        ASSERT_EQ(overlapped.pictures[i].width, 1280);
        EXPECT_EQ(differingPixels(sequential.pictures[i], overlapped.pictures[i]), 0);
    }
    // The script did what it is for: shapes were made, and the world moved all along.
    EXPECT_NE(sequential.digests[150], sequential.digests[239]);
}
} // namespace
