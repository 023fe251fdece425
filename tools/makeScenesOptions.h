#pragma once

#include "sceneSequence.h"

#include <string>
#include <vector>

namespace scenes {

// The command line of makeScenes.
struct makeScenesOptions {
    std::string moviePath;      // --movie FILE.mov
    std::string recordingPath;  // --recording FOLDER
    std::string truthPath;      // --truth FILE.csv
    sequenceOptions sequence;   // --seconds S, --noise N, --dropout P, --seed N
    int first = 0;              // --first N: first frame written
    int count = -1;             // --count N: frames written (-1: to the end of the sequence)
    bool help = false;          // --help

    // Frames [first, end) that the outputs receive.
    int endFrame() const;

    // False with a message in `error` for an unknown option, a missing or bad value, or no output.
    static bool parse(const std::vector<std::string>& arguments, makeScenesOptions& options, std::string& error);
    static std::string usage();
};

}  // namespace scenes
