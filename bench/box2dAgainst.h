#pragma once

#include <string>
#include <vector>

#include "benchProgress.h"

// make bench-box2d: our Box2D (with cmake/box2d's patch) against Box2D as Debian ships it. Every
// job (a pile or a crowded case, as planned by the bench) runs twice, in this bench and in the same
// bench built with the unpatched source (`upstream`), one after the other, which goes first
// swapped every job so that a machine growing busier weighs on both alike. Prints, per pile, the
// step (wall and thread CPU time) and the frame of each and their ratio, per case its frames' p50
// and slowest; and whether every world's digest is the same in both. Non-zero when a run fails or
// a digest differs.
int runBox2dAgainst(const std::string& self, const std::string& upstream, const std::vector<BenchProgress::Job>& jobs,
                    const std::vector<std::vector<std::string>>& args, const std::string& logPath);
