/*
 * Tests the scene-making tool in two ways: through its option parser, and by running the built
 * program found at MAKE_SCENES_PATH. The parser gets argument lists directly. The program runs
 * through the shell with its output discarded. Its exit status, truth table, recording folder and
 * movie are then compared with each other, with a second identical run, and with frames the test
 * renders itself from a sceneSequence built from the same options.
 */
#include "groundTruth.h"
#include "makeScenesOptions.h"
#include "movieWriter.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"

#include <gtest/gtest.h>

#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

using namespace scenes;
namespace fs = std::filesystem;

namespace {

// The process id in the name keeps concurrent runs apart. The folder is emptied and then created
// again on each call.
fs::path freshFolder(const std::string& name) {
    fs::path folder = fs::temp_directory_path() / ("makeScenes-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

// Returns the tool's exit status, or -1 when the tool ended without exiting by itself.
int runTool(const std::string& arguments) {
    std::string command = std::string(MAKE_SCENES_PATH) + " " + arguments + " >/dev/null 2>&1";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace

TEST(makeScenesOptions, readsTheCommandLine) {
    struct {
        std::vector<std::string> arguments;
        bool ok;
    } cases[] = {
        {{"--movie", "m.mov"}, true},
        {{"--truth", "t.csv", "--seconds", "2.5", "--first", "10", "--count", "5"}, true},
        {{"--recording", "r", "--noise", "2", "--dropout", "0.3", "--seed", "9"}, true},
        {{"--help"}, true},
        {{}, false},                                   // nothing to write
        {{"--seconds", "5"}, false},                   // still nothing to write
        {{"--movie"}, false},                          // value missing
        {{"--movie", "m.mov", "--speed", "2"}, false}, // unknown option
        {{"--movie", "m.mov", "--seconds", "0"}, false},
        {{"--movie", "m.mov", "--seconds", "ten"}, false},
        {{"--movie", "m.mov", "--count", "-1"}, false},
        {{"--movie", "m.mov", "--dropout", "1.5"}, false},
        {{"--movie", "m.mov", "--noise", "2x"}, false},
        {{"m.mov"}, false},
    };
    // Each case must return its expected result. Error must be empty exactly when parsing
    // succeeds, so every refusal carries a message.
    for (const auto& c : cases) {
        makeScenesOptions options;
        std::string error;
        std::string joined;
        for (const std::string& a : c.arguments) joined += a + " ";
        EXPECT_EQ(makeScenesOptions::parse(c.arguments, options, error), c.ok) << joined;
        EXPECT_EQ(error.empty(), c.ok) << joined << error;
    }

    makeScenesOptions options;
    std::string error;
    ASSERT_TRUE(makeScenesOptions::parse(
        {"--truth", "t.csv", "--seconds", "2.5", "--first", "10", "--count", "5", "--noise", "3", "--seed", "4"},
        options, error));
    EXPECT_EQ(options.truthPath, "t.csv");
    EXPECT_DOUBLE_EQ(options.sequence.seconds, 2.5);
    EXPECT_EQ(options.first, 10);
    // The end frame is the first frame plus the count: 10 + 5 gives 15.
    EXPECT_EQ(options.endFrame(), 15);
    EXPECT_EQ(options.sequence.faults.noiseRaw, 3);
    EXPECT_EQ(options.sequence.faults.seed, 4u);
    // The same options object is parsed again, so this also shows what remains of --first 10 and
    // --count 5. Two seconds give end frame 60.
    ASSERT_TRUE(makeScenesOptions::parse({"--movie", "m.mov", "--seconds", "2"}, options, error));
    EXPECT_EQ(options.endFrame(), 60);
}

// The tool's outputs: the same options give the same bytes; the movie holds the rendered
// frames exactly; the table has one row per frame in the order of the movie.
TEST(makeScenes, writesMovieRecordingAndTruthThatAgree) {
    fs::path a = freshFolder("a"), b = freshFolder("b");
    const std::string options = "--seconds 1 --noise 1 --dropout 0.2";
    // Two runs with identical options write into separate folders. Every output must then match
    // byte for byte, which shows that rendering, faults and encoding depend on the options alone.
    for (const fs::path& folder : {a, b}) {
        ASSERT_EQ(runTool("--movie " + (folder / "kinectTest.mov").string() + " --recording " +
                          (folder / "rec").string() + " --truth " + (folder / "truth.csv").string() + " " + options),
                  0);
    }
    EXPECT_EQ(contents(a / "truth.csv"), contents(b / "truth.csv"));
    EXPECT_EQ(contents(a / "rec" / "INDEX.txt"), contents(b / "rec" / "INDEX.txt"));
    for (const std::string& name : lines(a / "rec" / "INDEX.txt")) {
        ASSERT_EQ(contents(a / "rec" / name), contents(b / "rec" / name)) << name;
    }
    EXPECT_EQ(contents(a / "kinectTest.mov"), contents(b / "kinectTest.mov"));
    // No file under the partial name may remain once the movie is finished.
    EXPECT_FALSE(fs::exists(movieWriter::partialName((a / "kinectTest.mov").string())));

    // These are the options the command line gave, so the test can render the frames and truth
    // rows itself and compare them.
    sequenceOptions expected;
    expected.seconds = 1;
    expected.faults.noiseRaw = 1;
    expected.faults.edgeDropout = 0.2f;
    sceneSequence sequence(expected);

    std::vector<std::string> rows = lines(a / "truth.csv");
    // One second at 30 frames per second gives 30 rows, plus the header line: 31 lines.
    ASSERT_EQ(rows.size(), 31u);
    EXPECT_EQ(rows[0], groundTruth::csvHeader());
    EXPECT_EQ(lines(a / "rec" / "INDEX.txt").size(), 30u);

    cv::VideoCapture movie((a / "kinectTest.mov").string());
    ASSERT_TRUE(movie.isOpened());
    EXPECT_EQ(movie.get(cv::CAP_PROP_FRAME_WIDTH), 640);
    EXPECT_EQ(movie.get(cv::CAP_PROP_FRAME_HEIGHT), 480);
    EXPECT_NEAR(movie.get(cv::CAP_PROP_FPS), 30.0, 1e-6);
    int frames = 0;
    for (cv::Mat bgr; movie.read(bgr); ++frames) {
        SCOPED_TRACE(frames);
        ASSERT_LT(frames, 30);
        ASSERT_EQ(bgr.type(), CV_8UC3);
        std::vector<cv::Mat> channels;
        cv::split(bgr, channels);
        cv::Mat rendered = sceneRenderer::renderDepth(sequence.scene(frames));
        // All three colour channels must equal the rendered grey exactly, so no frame changes in
        // the movie.
        for (const cv::Mat& channel : channels) EXPECT_EQ(cv::countNonZero(channel != rendered), 0);
        groundTruthRow row;
        ASSERT_TRUE(groundTruth::parseCsvLine(rows[frames + 1], row));
        EXPECT_EQ(row.frame, frames);
        EXPECT_EQ(rows[frames + 1], groundTruth::csvLine(sequence.truth(frames)));
    }
    EXPECT_EQ(frames, 30);
    fs::remove_all(a);
    fs::remove_all(b);
}

TEST(makeScenes, writesOnlyTheFramesAskedForAndRefusesBadCommandLines) {
    fs::path folder = freshFolder("part");
    // --first 300 --count 4 gives the header and frames 300 to 303.
    ASSERT_EQ(runTool("--truth " + (folder / "t.csv").string() + " --first 300 --count 4"), 0);
    std::vector<std::string> rows = lines(folder / "t.csv");
    ASSERT_EQ(rows.size(), 5u);
    groundTruthRow row;
    ASSERT_TRUE(groundTruth::parseCsvLine(rows[1], row));
    EXPECT_EQ(row.frame, 300);
    ASSERT_TRUE(groundTruth::parseCsvLine(rows[4], row));
    EXPECT_EQ(row.frame, 303);

    // Bad command lines exit with 2 and --help with 0, matching the parser cases above.
    EXPECT_EQ(runTool(""), 2);
    EXPECT_EQ(runTool("--movie"), 2);
    EXPECT_EQ(runTool("--help"), 0);
    // A movie that cannot be written is a failure, and no finished-looking file is left.
    std::ofstream(folder / "blocker") << "a file";
    // The movie's folder would have to lie inside a plain file, so writing fails with status 1.
    EXPECT_EQ(runTool("--movie " + (folder / "blocker" / "kinectTest.mov").string() + " --seconds 0.2"), 1);
    EXPECT_FALSE(fs::exists(folder / "blocker" / "kinectTest.mov"));
    fs::remove_all(folder);
}
