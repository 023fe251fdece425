// Renders the scripted depth scenes into the fallback movie, a Kinect replay folder and
// the ground-truth table, each optional.
#include "groundTruth.h"
#include "kinectRecordingWriter.h"
#include "makeScenesOptions.h"
#include "movieWriter.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

using namespace scenes;

int main(int argc, char** argv) {
    makeScenesOptions options;
    std::string error;
    // Exit code 2 marks a command-line error, 1 an output failure and 0 success.
    if (!makeScenesOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) {
        std::cerr << "makeScenes: " << error << "\n" << makeScenesOptions::usage();
        return 2;
    }
    if (options.help) {
        std::cout << makeScenesOptions::usage();
        return 0;
    }

    const auto started = std::chrono::steady_clock::now();
    sceneSequence sequence(options.sequence);
    movieWriter movie;
    kinectRecordingWriter recording;
    std::ofstream truth;
    // Each output is opened only when its path was given; an unopened writer's close() returns
    // true, so the shutdown below needs no extra checks.
    if (!options.moviePath.empty() && !movie.open(options.moviePath)) {
        std::cerr << "makeScenes: " << movie.error << "\n";
        return 1;
    }
    if (!options.recordingPath.empty() && !recording.open(options.recordingPath)) {
        std::cerr << "makeScenes: " << recording.error << "\n";
        return 1;
    }
    if (!options.truthPath.empty()) {
        truth.open(options.truthPath, std::ios::binary | std::ios::trunc);
        if (!truth) {
            std::cerr << "makeScenes: cannot write " << options.truthPath << "\n";
            return 1;
        }
        truth << groundTruth::csvHeader() << '\n';
    }

    // A truth-only run skips rendering; the ground truth needs only the scene's geometry.
    const bool needPixels = !options.moviePath.empty() || !options.recordingPath.empty();
    int written = 0;
    for (int frame = options.first; frame < options.endFrame(); ++frame, ++written) {
        depthScene scene = sequence.scene(frame);
        if (needPixels) {
            renderedFrame pixels = sceneRenderer::render(scene);
            // On an early return from an output error, the movie writer's destructor deletes its
            // temporary file.
            if (!options.moviePath.empty() && !movie.add(pixels.depth)) {
                std::cerr << "makeScenes: " << movie.error << "\n";
                return 1;
            }
            if (!options.recordingPath.empty() && !recording.add(pixels.raw, frame)) {
                std::cerr << "makeScenes: " << recording.error << "\n";
                return 1;
            }
        }
        // Time comes from the absolute frame number through sceneSequence::timeOf, whatever
        // --first is.
        if (truth.is_open()) truth << groundTruth::csvLine(groundTruth::of(scene, sceneSequence::timeOf(frame))) << '\n';
    }

    // Closing renames the movie into place. The recording's index and the truth file count as
    // written only once their streams close without error.
    if (!movie.close()) {
        std::cerr << "makeScenes: " << movie.error << "\n";
        return 1;
    }
    if (!recording.close()) {
        std::cerr << "makeScenes: " << recording.error << "\n";
        return 1;
    }
    if (truth.is_open()) {
        truth.close();
        if (!truth) {
            std::cerr << "makeScenes: cannot finish " << options.truthPath << "\n";
            return 1;
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("makeScenes: %d frames in %.2f s\n", written, seconds);
    return 0;
}
