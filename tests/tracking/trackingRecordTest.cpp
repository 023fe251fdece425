// The arm and hand trackers on the scripted scene sequence with the panel's defaults, frame for
// frame, against a record written by an earlier build (data/sceneSequenceTracking.tsv): every
// value the OSC message and the two debug views use, and the pixels of the images they show.
// Work that makes the tracking faster must leave every one of them as it was. When the record
// no longer matches, the test writes what it found beside itself ("sceneSequenceTracking.actual.tsv"
// in its working folder); replace the record only for a change that means to alter the output.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "handTracker.h"
#include "ofUtils.h"
#include "sceneFrame.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "strivex.h"
#include "trackingPanel.h"

// Runs the scripted scene sequence through the scene frame harness with the panel's default
// settings and turns each frame's tracker, arm model and hand tracker state into a row of named
// text fields. runSequence builds those rows. writeRecords and splitTabs write and read the same
// tab-separated layout: a header of names, then one line per frame. sameValue decides for each
// field whether a difference counts. Images enter a row as their size plus a hash, so a change to
// any pixel shows. guiPtr is the only state shared with the tracking code, and it points at the
// local panel only while the sequence runs.
ofControlPanel* guiPtr = nullptr;

namespace {

const char* const kRecordFile = STRIVEX_TEST_DATA_DIR "/sceneSequenceTracking.tsv";
const char* const kActualFile = "sceneSequenceTracking.actual.tsv";

// One frame's outputs as named text fields, in a fixed order.
class frameRecord {
public:
    void add(const char* name, const std::string& value) {
        names.push_back(name);
        values.push_back(value);
    }
    void add(const char* name, float v) {
        char text[32];
        // Nine significant digits are enough to give back the exact float, so a recorded value
        // changes only when the float itself does.
        std::snprintf(text, sizeof text, "%.9g", double(v));
        add(name, std::string(text));
    }
    void add(const char* name, int v) { add(name, std::to_string(v)); }
    void add(const char* name, bool v) { add(name, std::string(v ? "1" : "0")); }
    // Only x and y are recorded; z never enters the record.
    void add(const char* prefix, const ofVec3f& p) {
        add((std::string(prefix) + ".x").c_str(), p.x);
        add((std::string(prefix) + ".y").c_str(), p.y);
    }
    void add(const char* prefix, const ofRectangle& r) {
        add((std::string(prefix) + ".x").c_str(), r.x);
        add((std::string(prefix) + ".y").c_str(), r.y);
        add((std::string(prefix) + ".w").c_str(), r.width);
        add((std::string(prefix) + ".h").c_str(), r.height);
    }
    // Size and a 64-bit FNV-1a hash of every pixel; "-" while unallocated.
    void add(const char* name, ofxCvGrayscaleImage& image) {
        if (!image.isAllocated()) {
            add(name, std::string("-"));
            return;
        }
        const cv::Mat& m = image.getCvMat();
        // Each byte is XORed into the hash and the result is multiplied by the FNV prime, row by
        // row through row pointers, so only the image's own cols × rows bytes are hashed.
        std::uint64_t h = 1469598103934665603ull;
        for (int y = 0; y < m.rows; y++) {
            const unsigned char* row = m.ptr<unsigned char>(y);
            for (int x = 0; x < m.cols; x++) h = (h ^ row[x]) * 1099511628211ull;
        }
        char text[64];
        // Gives text such as 640x480:<16 hex digits>, which sameValue cannot read as a number, so
        // only an exact match passes.
        std::snprintf(text, sizeof text, "%dx%d:%016llx", m.cols, m.rows, static_cast<unsigned long long>(h));
        add(name, std::string(text));
    }

    // Each add appends to both, so names and values always have the same length.
    std::vector<std::string> names;
    std::vector<std::string> values;
};

// The order of the add calls here fixes the column order of the record, so adding, removing or
// reordering a field changes the header and fails the test until the record is replaced.
void recordArm(frameRecord& r, strivex& t) {
    r.add("found", t.bFound);
    r.add("bodyBlobs", t.bodyFinder.nBlobs);
    r.add("ridgeLines", t.lineFinder.nBlobs);
    r.add("armLinePts", int(t.armLine.size()));
    r.add("peaks", int(t.peakPoints.size()));
    r.add("tipSource", t.tipSource);
    r.add("tipScores", int(t.tipScores.size()));
    r.add("percentInPoly", t.percentInPoly);
    r.add("personTopY", t.personTopY);
    r.add("bodyXLimit", t.bodyXLimit);
    r.add("bodyCentroid", t.bodyCentroid);
    r.add("armAngle", t.armAngle);
    r.add("armLength", t.armLength);
    r.add("smoothedArmLength", t.smoothedArmLength);
    r.add("reacquireDelay", t.reacquireDelay);
    r.add("foundSinceTime", t.foundSinceTime);
    r.add("shoulder", t.shoulder);
    r.add("elbow", t.elbow);
    r.add("wrist", t.wrist);
    r.add("tip", t.tip);
    r.add("wristChoice", t.wristChoice);
    r.add("wristOnLine", t.wristOnLine);
    r.add("handRect", t.handRect);
    r.add("depthShoulder", t.depthShoulder);
    r.add("depthHand", t.depthHand);
    r.add("depthCopy", t.depthCopy);
    r.add("bodyMask", t.bodyMask);
    r.add("skeletonImage", t.skeletonImage);
}

void recordModel(frameRecord& r, const armModel& m) {
    r.add("model.shoulder", m.shoulder);
    r.add("model.elbow", m.elbow);
    r.add("model.wrist", m.wrist);
    r.add("model.hand", m.hand);
    r.add("model.filteredHand", m.filteredHand);
    r.add("model.palm", m.palm);
    r.add("model.thumbTip", m.thumbTip);
    r.add("model.handAngle", m.handAngle);
    r.add("model.forearmAngle", m.forearmAngle);
    r.add("model.elbowAngle", m.elbowAngle);
    r.add("model.wristAngle", m.wristAngle);
    r.add("model.depthPitch", m.depthPitch);
    r.add("model.degenerate", m.bDegenerate);
}

void recordHand(frameRecord& r, handTracker& h, bool ran) {
    r.add("hand.ran", ran);
    r.add("hand.thumbFound", h.bThumbFound);
    r.add("hand.thumbAngleRaw", h.thumbAngleRaw);
    r.add("hand.thumbAngleSmoothed", h.thumbAngleSmoothed);
    r.add("hand.thumbConfidence", h.thumbConfidence);
    r.add("hand.firstTipAngle", h.firstTipAngle);
    r.add("hand.secondTipAngle", h.secondTipAngle);
    r.add("hand.outlinePts", int(h.handOutline.size()));
    r.add("hand.tips", int(h.tipIndices.size()));
    r.add("hand.valleys", int(h.valleyIndices.size()));
    r.add("hand.triple", int(h.thumbTriple.size()));
    r.add("hand.frontMode", h.bFrontMode);
    r.add("hand.mask", h.handMask);
    r.add("hand.frontImage", h.frontImage);
}

// The whole sequence through the harness, as the frame loop runs it (clock from 10 s).
std::vector<frameRecord> runSequence() {
    ofControlPanel panel;
    trackingPanel::addDefaults(panel);
    // Points at the local panel for the run and is reset to null before returning, so it never
    // outlives the panel.
    guiPtr = &panel;
    strivex tracker;
    handTracker hand;
    sceneFrame frame;
    scenes::sceneSequence sequence;
    std::vector<frameRecord> records;
    // Whatever the tracking prints during the run is captured and then dropped after the loop.
    testing::internal::CaptureStdout();
    for (int i = 0; i < sequence.frameCount(); i++) {
        // Each frame's clock is set to 10 s plus that frame's scripted time, so time-based fields
        // such as foundSinceTime depend only on the frame index.
        ofSetElapsedTimeOverride(float(10 + scenes::sceneSequence::timeOf(i)));
        frame.load(scenes::sceneRenderer::renderDepth(sequence.scene(i)));
        frame.track(tracker, panel);
        // ran goes into the row beside the hand fields, so a row shows whether trackHand ran on
        // that frame.
        const bool ran = frame.trackHand(tracker, hand, panel);
        frameRecord r;
        r.add("frame", i);
        recordArm(r, tracker);
        recordModel(r, tracker.model);
        recordHand(r, hand, ran);
        r.add("bounds", frame.bounds);
        r.add("reason", tracker.reason);
        records.push_back(r);
    }
    testing::internal::GetCapturedStdout();
    ofClearElapsedTimeOverride();
    guiPtr = nullptr;
    return records;
}

void writeRecords(const std::vector<frameRecord>& records, const char* path) {
    std::ofstream out(path);
    // The header is taken from the first record. Every record adds the same names in the same
    // order, and an unallocated image still adds one field, so the header fits every line.
    for (size_t i = 0; i < records[0].names.size(); i++) out << (i ? "\t" : "") << records[0].names[i];
    out << "\n";
    for (const frameRecord& r : records) {
        for (size_t i = 0; i < r.values.size(); i++) out << (i ? "\t" : "") << r.values[i];
        out << "\n";
    }
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t')) fields.push_back(field);
    // getline drops a final empty field: "a\t" would give only "a", and a row whose last value is
    // empty would come back one field short.
    if (!line.empty() && line.back() == '\t') fields.emplace_back();
    return fields;
}

// Numbers agree to within a millionth of their size (a last-bit difference of the maths
// library is no change of output); text, hashes and counts must be equal.
bool sameValue(const std::string& expected, const std::string& actual) {
    if (expected == actual) return true;
    char* endE = nullptr;
    char* endA = nullptr;
    const double e = std::strtod(expected.c_str(), &endE);
    const double a = std::strtod(actual.c_str(), &endA);
    // Hashes such as 640x480:… stop strtod at the x, and "-" converts nothing, so both reach this
    // test with text left over and count as different.
    if (expected.empty() || actual.empty() || *endE != '\0' || *endA != '\0') return false;
    // The tolerance is relative but never below 1e-6 absolute: 0.5 against 0.5000003 passes (3e-7
    // ≤ 1e-6), and 1000 against 1000.0005 passes (5e-4 ≤ 1e-3).
    return std::fabs(e - a) <= 1e-6 * std::max(1.0, std::fabs(e));
}

}  // namespace

TEST(trackingRecordTest, scriptedSequenceGivesTheRecordedOutputsFrameForFrame) {
    const std::vector<frameRecord> records = runSequence();
    ASSERT_FALSE(records.empty());

    std::ifstream in(kRecordFile);
    std::vector<std::vector<std::string>> rows;
    for (std::string line; std::getline(in, line);) rows.push_back(splitTabs(line));
    // A missing file gives no rows. A header that differs from this run's names, or a frame count
    // other than rows minus one, ends the test here after writing this run's outputs.
    if (rows.empty() || rows[0] != records[0].names || rows.size() != records.size() + 1) {
        writeRecords(records, kActualFile);
        FAIL() << "the record " << kRecordFile << " is missing or has other columns or frames; this run's outputs are in "
               << kActualFile;
    }

    int differences = 0;
    for (size_t f = 0; f < records.size(); f++) {
        // Row 0 is the header, so frame f is on row f + 1.
        const std::vector<std::string>& expected = rows[f + 1];
        const frameRecord& actual = records[f];
        if (expected.size() != actual.values.size()) {
            ADD_FAILURE() << "frame " << f << ": the record's line has " << expected.size() << " fields";
            differences++;
            continue;
        }
        for (size_t c = 0; c < expected.size(); c++) {
            if (sameValue(expected[c], actual.values[c])) continue;
            // Every difference is counted, but only the first 30 are reported one by one.
            if (++differences <= 30) {
                ADD_FAILURE() << "frame " << f << " " << actual.names[c] << ": recorded " << expected[c] << ", now "
                              << actual.values[c];
            }
        }
    }
    if (differences > 0) {
        writeRecords(records, kActualFile);
        FAIL() << differences << " values differ from the record; this run's outputs are in " << kActualFile;
    }
}
