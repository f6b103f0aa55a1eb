#include <array>
#include <cinttypes>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <string>

#include "toiWorlds.h"

namespace {

// What the same worlds came to with Box2D as Debian ships it, from the program linked with it.
std::map<std::string, uint64_t> upstreamDigests() {
    std::map<std::string, uint64_t> digests;
    FILE* out = popen(TOI_WORLDS_UPSTREAM, "r");
    if (!out) return digests;
    std::array<char, 256> line{};
    while (std::fgets(line.data(), int(line.size()), out)) {
        uint64_t digest = 0;
        int nameAt = 0;
        if (std::sscanf(line.data(), "%" SCNx64 " %n", &digest, &nameAt) != 1) continue;
        std::string name = line.data() + nameAt;
        if (!name.empty() && name.back() == '\n') name.pop_back();
        digests[name] = digest;
    }
    pclose(out);
    return digests;
}

// Our Box2D's time-of-impact search leaves out the contacts that cannot have one: every world,
// through its bullets, static and kinematic bodies, sub-steps and callbacks, must move exactly as
// with Debian's.
TEST(SolveTOI, EveryWorldMovesBitForBitAsWithDebiansBox2D) {
    const std::map<std::string, uint64_t> upstream = upstreamDigests();
    const auto ours = toiWorldDigests();
    ASSERT_EQ(upstream.size(), ours.size()) << "from " << TOI_WORLDS_UPSTREAM;
    const auto withoutToi = toiWorldDigests(false);
    for (size_t i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(ours[i].name);
        ASSERT_EQ(upstream.count(ours[i].name), 1u);
        EXPECT_EQ(ours[i].digest, upstream.at(ours[i].name));
        // The world is one whose steps the search decides.
        EXPECT_NE(ours[i].digest, withoutToi[i].digest);
    }
}

} // namespace
