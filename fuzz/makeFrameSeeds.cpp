// Writes the depth-frame target's seed corpus: frame scripts of the synthetic scenes (the
// scripted person at rest, sweeping, walking out and back, with sensor noise, in smaller
// movies, with tuned panel values and occluders), a figure drawn from plain shapes and
// empty frames. Usage: makeFrameSeeds <folder>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "depthConversion.h"
#include "frameScript.h"
#include "ofControlPanel.h"
#include "sceneSequence.h"
#include "trackingPanel.h"

namespace {

// A frame script's step of 0.6 s: the arm is held past its re-acquisition delay (1.1 s after
// a long absence) from the third frame on, and the thumb's confidence passes 0.4 after five
// thumbs found in a row.
constexpr float step = 0.6f;

std::int16_t quarterPixels(float px) { return std::int16_t(std::lround(px * 4)); }
std::int16_t tenths(float v) { return std::int16_t(std::lround(v * 10)); }

frameShape personAt(const scenes::sceneSequence& sequence, double seconds, std::uint16_t faults = 0) {
    const int i = int(std::lround(seconds * scenes::framesPerSecond));
    const scenes::depthScene scene = sequence.scene(i);
    const scenes::groundTruthRow truth = sequence.truth(i);
    frameShape s;
    s.kind = frameShape::person;
    s.grey = std::uint8_t(i);
    s.p = {quarterPixels(scene.torsoCentre.x), quarterPixels(scene.torsoCentre.y), tenths(truth.upperArmDirection),
           tenths(truth.forearmDirection),     tenths(truth.handDirection),       tenths(scene.thumbOpening),
           0,                                  0,                                 std::int16_t(faults)};
    return s;
}

scriptedFrame frameOf(std::vector<frameShape> shapes) {
    scriptedFrame f;
    f.step = step;
    f.shapes = std::move(shapes);
    return f;
}

frameScript sceneScript(const scenes::sceneSequence& sequence, const std::vector<double>& seconds,
                        std::uint16_t faults = 0) {
    frameScript script;
    for (double t : seconds) script.frames.push_back(frameOf({personAt(sequence, t, faults)}));
    return script;
}

std::uint8_t greyAt(float cm) {
    return scenes::depthConversion::greyFromRaw(scenes::depthConversion::rawFromCentimetres(cm));
}

frameShape shape(frameShape::kindType kind, float cm, std::vector<float> pixels) {
    frameShape s;
    s.kind = kind;
    s.grey = greyAt(cm);
    for (size_t i = 0; i < pixels.size() && i < s.p.size(); i++) s.p[i] = quarterPixels(pixels[i]);
    if (kind == frameShape::line) s.p[5] = s.grey;  // the same depth along the line
    return s;
}

// A person of rectangles, an ellipse and thick lines, arm to the left, thumb up from the hand.
std::vector<frameShape> stickFigure(float thumbUp) {
    std::vector<frameShape> f;
    f.push_back(shape(frameShape::quad, 148, {375, 160, 505, 160, 500, 380, 380, 380, 10}));
    f.push_back(shape(frameShape::ellipse, 151, {442, 110, 31, 40}));
    f.push_back(shape(frameShape::line, 152, {408, 360, 404, 480, 54}));
    f.push_back(shape(frameShape::line, 152, {472, 360, 476, 480, 54}));
    f.push_back(shape(frameShape::line, 146, {505, 190, 520, 400, 28}));
    frameShape upperArm = shape(frameShape::line, 142, {390, 180, 285, 185, 32});
    upperArm.p[5] = greyAt(139);
    f.push_back(upperArm);
    frameShape forearm = shape(frameShape::line, 139, {285, 185, 190, 180, 25});
    forearm.p[5] = greyAt(136);
    f.push_back(forearm);
    f.push_back(shape(frameShape::line, 135.5f, {190, 180, 115, 178, 28}));
    const float thumbLength = 30;
    f.push_back(shape(frameShape::line, 135.2f,
                      {172, 190, 172 - thumbLength * std::cos(thumbUp), 190 + thumbLength * std::sin(thumbUp), 12}));
    return f;
}

int controlIndex(const std::string& xmlName) {
    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    for (size_t i = 0; i < panel.xmlAssociations.size(); i++) {
        if (panel.xmlAssociations[i].xmlName == xmlName) return int(i);
    }
    std::fprintf(stderr, "makeFrameSeeds: no control %s\n", xmlName.c_str());
    std::exit(1);
}

void setLevel(frameScript& script, const std::string& xmlName, std::uint8_t level) {
    script.panelValues.emplace_back(std::uint8_t(controlIndex(xmlName)), level);
}

bool write(const std::string& folder, const std::string& name, const frameScript& script) {
    std::vector<std::uint8_t> bytes = script.encode();
    std::ofstream out(folder + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    std::printf("%s: %zu bytes\n", name.c_str(), bytes.size());
    return bool(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeFrameSeeds <folder>\n");
        return 2;
    }
    const std::string folder = argv[1];
    const scenes::sceneSequence sequence;
    const std::vector<double> rest = {0, 0.2, 0.4, 0.6, 0.8, 1.0, 1.2, 1.4, 1.5, 1.6};
    const std::vector<double> sweep = {2.0, 2.7, 3.4, 4.1, 4.8, 5.5, 6.2, 6.9};
    bool ok = true;

    ok &= write(folder, "rest", sceneScript(sequence, rest));
    ok &= write(folder, "sweep", sceneScript(sequence, sweep));
    ok &= write(folder, "walkOutAndBack",
                sceneScript(sequence, {8.5, 9.5, 9.8, 10.2, 11.0, 12.6, 12.9, 13.2, 13.5, 14.0, 14.5, 15.0}));
    ok &= write(folder, "fastForearm", sceneScript(sequence, {14.5, 15.0, 15.4, 15.8, 16.2, 16.6, 17.0, 17.4}));
    // Raw noise of 6 units and a quarter of the edge pixels without a reading.
    ok &= write(folder, "noisy", sceneScript(sequence, sweep, std::uint16_t(6 | (64 << 8))));

    frameScript halfSize = sceneScript(sequence, sweep);
    halfSize.sizeChoice = 1;
    ok &= write(folder, "halfSizeMovie", halfSize);
    frameScript smallMovie = sceneScript(sequence, rest);
    smallMovie.sizeChoice = 7;
    ok &= write(folder, "smallMovie", smallMovie);

    frameScript tuned = sceneScript(sequence, sweep);
    for (const char* name : {"smoothAmnt", "handContourSmooth", "skelHandBlur", "numSegments", "handNumPts"}) {
        setLevel(tuned, name, 255);
    }
    for (const char* name : {"smoothThresh", "handPostBlurThresh", "minArmLength", "backHandCuttof"}) {
        setLevel(tuned, name, 0);
    }
    ok &= write(folder, "tunedToTheLimits", tuned);

    // White pixels across the body, with the filter that blacks them out switched on.
    frameScript white = sceneScript(sequence, rest);
    setLevel(white, "bFilterWhitePixels", 255);
    for (scriptedFrame& f : white.frames) {
        frameShape bar = shape(frameShape::rectangle, 0, {300, 250, 260, 20});
        bar.grey = 255;
        f.shapes.push_back(bar);
        frameShape dots = shape(frameShape::speckle, 0, {100, 100, 400, 200});
        dots.grey = 255;
        dots.p[4] = 3000;
        f.shapes.push_back(dots);
    }
    ok &= write(folder, "whitePixelsFiltered", white);

    // A patch of coarse depth beside the person and speckle over the arm.
    frameScript clutter = sceneScript(sequence, sweep);
    for (scriptedFrame& f : clutter.frames) {
        frameShape patch = shape(frameShape::patch, 0, {20, 300, 120, 90});
        patch.p[4] = 1;  // smoothly stretched
        for (int k = 0; k < frameShape::gridWidth * frameShape::gridHeight; k++) {
            patch.grid.push_back(std::uint8_t((k * 37) % 200 + 20));
        }
        f.shapes.push_back(patch);
        frameShape dots = shape(frameShape::speckle, 0, {150, 150, 200, 60});
        dots.grey = greyAt(120);
        dots.p[4] = 8000;
        dots.p[5] = 7;
        f.shapes.push_back(dots);
    }
    ok &= write(folder, "clutter", clutter);

    frameScript stick;
    for (int i = 0; i < 8; i++) stick.frames.push_back(frameOf(stickFigure(float(0.15 * i))));
    ok &= write(folder, "stickFigure", stick);

    frameScript empty;
    for (int i = 0; i < 3; i++) empty.frames.push_back(frameOf({}));
    empty.frames[1].repeat = 4;
    ok &= write(folder, "empty", empty);

    return ok ? 0 : 1;
}
