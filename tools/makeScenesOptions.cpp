/*
 * Parses the makeScenes command line into a makeScenesOptions and works out which frames to write.
 * parse() starts from defaults, reads options as name-value pairs, checks each number with
 * toNumber or toCount and against its range, and finally demands at least one output. endFrame()
 * combines first and count with the length of the sequence built from the parsed sequence options.
 */
#include "makeScenesOptions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace scenes {

namespace {

// Accepts only text that strtod consumes to the end: empty text, trailing characters, out-of-range
// values (flagged in errno), inf and nan are refused. errno is cleared first because strtod sets
// it only on failure.
bool toNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(value);
}

// Base-10 whole numbers only, so "1e3" or "3.5" fail on their leftover characters. A minus sign
// parses, and the caller's range check rejects the result.
bool toCount(const std::string& text, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtoll(text.c_str(), &end, 10);
    return errno == 0 && end && *end == '\0';
}

}  // namespace

int makeScenesOptions::endFrame() const {
    int total = sceneSequence(sequence).frameCount();
    // Without --count the end is the end of the sequence. If first lies past it, end equals first
    // and nothing is written; e.g. first 700 with 600 frames gives end 700. With --count the end
    // is not capped by the sequence length, and the 108000 limits on both values keep the sum
    // inside int.
    if (count < 0) return std::max(first, total);
    return first + count;
}

std::string makeScenesOptions::usage() {
    return "usage: makeScenes [--movie FILE.mov] [--recording FOLDER] [--truth FILE.csv]\n"
           "                  [--seconds S] [--first N] [--count N] [--noise N] [--dropout P] [--seed N]\n"
           "Renders the scripted depth scenes of a person reaching out to the left at 30 fps.\n"
           "  --movie FILE      lossless 640x480 movie for the program's data folder\n"
           "  --recording DIR   Kinect replay folder (INDEX.txt and raw depth files, mirrored)\n"
           "  --truth FILE      ground truth, one CSV row per frame\n"
           "  --seconds S       length of the sequence (default 20)\n"
           "  --first N         first frame to write (default 0)\n"
           "  --count N         number of frames to write (default: to the end)\n"
           "  --noise N         depth jitter of +-N raw units (default 0, off)\n"
           "  --dropout P       chance 0..1 that a pixel at a depth edge has no reading (default 0, off)\n"
           "  --seed N          seed of the sensor faults (default 1)\n"
           "At least one of --movie, --recording and --truth is needed.\n";
}

bool makeScenesOptions::parse(const std::vector<std::string>& arguments, makeScenesOptions& options,
                              std::string& error) {
    // Resets every field first, so values from an earlier call never survive a parse.
    options = makeScenesOptions();
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& name = arguments[i];
        // Help returns at once: later arguments are not checked and no output is required, but an
        // error in an earlier argument still fails the parse.
        if (name == "--help" || name == "-h") {
            options.help = true;
            return true;
        }
        if (name.rfind("--", 0) != 0) {
            error = "unexpected argument '" + name + "'";
            return false;
        }
        // Every option takes the next argument as its value, even one that starts with "--"; e.g.
        // "--movie --truth" sets the movie path to "--truth".
        if (i + 1 >= arguments.size()) {
            error = "option " + name + " needs a value";
            return false;
        }
        const std::string& value = arguments[++i];
        double number = 0;
        long long whole = 0;
        // A repeated option overwrites the earlier value.
        if (name == "--movie") {
            options.moviePath = value;
        } else if (name == "--recording") {
            options.recordingPath = value;
        } else if (name == "--truth") {
            options.truthPath = value;
        } else if (name == "--seconds") {
            if (!toNumber(value, number) || number <= 0 || number > 3600) {
                error = "--seconds needs a length above 0 and up to 3600";
                return false;
            }
            options.sequence.seconds = number;
        } else if (name == "--first" || name == "--count") {
            // --first and --count share one check and one message; the conditional expression
            // picks which member receives the value.
            if (!toCount(value, whole) || whole < 0 || whole > 108000) {
                error = name + " needs a whole number from 0 to 108000";
                return false;
            }
            (name == "--first" ? options.first : options.count) = static_cast<int>(whole);
        } else if (name == "--noise") {
            if (!toCount(value, whole) || whole < 0 || whole > 50) {
                error = "--noise needs a whole number from 0 to 50";
                return false;
            }
            options.sequence.faults.noiseRaw = static_cast<int>(whole);
        } else if (name == "--dropout") {
            if (!toNumber(value, number) || number < 0 || number > 1) {
                error = "--dropout needs a chance from 0 to 1";
                return false;
            }
            options.sequence.faults.edgeDropout = static_cast<float>(number);
        } else if (name == "--seed") {
            // The accepted range is exactly that of uint32_t, so the cast keeps the value.
            if (!toCount(value, whole) || whole < 0 || whole > 4294967295LL) {
                error = "--seed needs a whole number from 0 to 4294967295";
                return false;
            }
            options.sequence.faults.seed = static_cast<std::uint32_t>(whole);
        } else {
            error = "unknown option " + name;
            return false;
        }
    }
    // Outputs are checked only after all options are read, so their order does not matter.
    if (options.moviePath.empty() && options.recordingPath.empty() && options.truthPath.empty()) {
        error = "nothing to write: give --movie, --recording or --truth";
        return false;
    }
    return true;
}

}  // namespace scenes
