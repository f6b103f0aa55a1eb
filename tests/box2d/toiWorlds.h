#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Short worlds in which Box2D's continuous collision works hard: bullets, static and kinematic
// bodies, fast small bodies, sub-steps, and user callbacks that change which contacts can have a
// time of impact. Built from Box2D's own calls alone, so that the same file runs against our
// Box2D and against Box2D as Debian ships it.
struct ToiWorldDigest {
    std::string name;
    uint64_t digest; // of every body after the world's last step (WorldDigest.h)
};

// Every world, each stepped from its start; with `continuous` false, without the time-of-impact
// search, to show that a world's steps depend on it.
std::vector<ToiWorldDigest> toiWorldDigests(bool continuous = true);
