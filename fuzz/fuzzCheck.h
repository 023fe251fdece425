#pragma once

#include <cstdio>
#include <cstdlib>

// The fuzz targets' invariants: a broken one is a finding, reported like a crash.
class fuzzCheck {
public:
    static void require(bool holds, const char* what) {
        if (holds) return;
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
};
