// Prints each world of toiWorlds.h and its digest, one "digest name" line each, for the test that
// compares Box2D as Debian ships it (which this program is linked with) with ours.
#include <cinttypes>
#include <cstdio>

#include "toiWorlds.h"

int main() {
    for (const ToiWorldDigest& world : toiWorldDigests()) {
        std::printf("%016" PRIx64 " %s\n", world.digest, world.name.c_str());
    }
}
