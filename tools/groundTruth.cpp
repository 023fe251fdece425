/*
 * Derives the expected tracking values for one frame from a scene's geometry and moves them to and
 * from CSV text. of() fills a row from the scene's joints, from oscDirection for the three limb
 * directions and from trackerThumbAngle, which reuses the renderer's hand landmarks so the
 * expected thumb angle comes from the same shapes that are drawn. csvLine and parseCsvLine write
 * and read the 18 fields in one fixed order, which both keep in step with csvHeader.
 */
#include "groundTruth.h"

#include "sceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace scenes {

namespace {

// Brings a finite angle into -180..180 by whole turns; e.g. 250 becomes -110 and -200 becomes 160.
double wrap180(double d) {
    while (d > 180.0) d -= 360.0;
    while (d < -180.0) d += 360.0;
    return d;
}

}  // namespace

float groundTruth::oscDirection(cv::Point2f from, cv::Point2f to) {
    // 57.29... turns radians into degrees. Example: a step up and left (dx -10, dy -10) gives
    // atan2 -135; minus 180 is -315, and adding 360 gives 45.
    double d = atan2f(to.y - from.y, to.x - from.x) * 57.29577951308232 - 180.0;
    if (d > 180.0) {
        d -= 360.0;
    } else if (d < -180.0) {
        d += 360.0;
    }
    return static_cast<float>(d);
}

float groundTruth::trackerThumbAngle(const depthScene& scene) {
    handLandmarks marks = sceneRenderer::landmarks(scene);
    if (!scene.person || !marks.thumbOut) return 0.0f;
    // Direction from the crotch to a tip in the mask's squashed coordinates. Example: a finger tip
    // 80 px left gives 180, and a thumb tip 20 px left and 40 px down gives atan2(30, -20) ≈
    // 123.7. The angle is then 56.3, and because the finger direction 180 lies outside -120..0, it
    // is returned.
    auto maskDirection = [&](cv::Point2f tip) {
        cv::Point2f d = tip - marks.crotch;
        return std::atan2(0.75 * d.y, static_cast<double>(d.x)) * 180.0 / M_PI;
    };
    double first = maskDirection(marks.fingerTip);
    double second = maskDirection(marks.thumbTip);
    double angle = wrap180(first - second);
    if (!(angle > 0.0 && angle < 160.0)) return 0.0f;
    if (first > -120.0 && first < 0.0) return 0.0f;
    return static_cast<float>(angle);
}

groundTruthRow groundTruth::of(const depthScene& scene, double time) {
    groundTruthRow row;
    row.frame = scene.frame;
    row.time = time;
    personExtent e = sceneRenderer::extent(scene);
    // Present when the shapes' bounding extent overlaps the frame; whole when it also lies inside
    // on the left, right and top. Both follow bounding boxes, which reach slightly past the drawn
    // outline.
    row.present = scene.person && e.right >= 0.0f && e.left <= frameWidth - 1 && e.bottom >= 0.0f &&
                  e.top <= frameHeight - 1;
    row.whole = row.present && e.left >= 0.0f && e.right <= frameWidth - 1 && e.top >= 0.0f;
    row.shoulder = scene.shoulder;
    row.elbow = scene.elbow;
    row.wrist = scene.wrist;
    row.hand = scene.hand;
    row.upperArmDirection = oscDirection(scene.shoulder, scene.elbow);
    row.forearmDirection = oscDirection(scene.elbow, scene.wrist);
    row.handDirection = oscDirection(scene.wrist, scene.hand);
    row.thumbOpening = scene.thumbOpening;
    row.thumbAngle = trackerThumbAngle(scene);
    // Example: 70° maps to 45 and 140 to 90; a tracker angle up to 160 would give about 103 and is
    // clamped to 90.
    row.thumbOsc = std::clamp(row.thumbAngle * 90.0f / 140.0f, 0.0f, 90.0f);
    return row;
}

std::string groundTruth::csvHeader() {
    return "frame,time,present,whole,shoulderX,shoulderY,elbowX,elbowY,wristX,wristY,handX,handY,"
           "upperArmDirection,forearmDirection,handDirection,thumbOpening,thumbAngle,thumbOsc";
}

std::string groundTruth::csvLine(const groundTruthRow& r) {
    // 512 bytes hold the 18 formatted fields; snprintf truncates rather than writing past the
    // buffer if a value is huge.
    char text[512];
    std::snprintf(text, sizeof text,
                  "%d,%.6f,%d,%d,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.3f,%.4f,%.4f,%.4f,%.3f,%.3f,%.3f", r.frame,
                  r.time, r.present ? 1 : 0, r.whole ? 1 : 0, r.shoulder.x, r.shoulder.y, r.elbow.x, r.elbow.y,
                  r.wrist.x, r.wrist.y, r.hand.x, r.hand.y, r.upperArmDirection, r.forearmDirection,
                  r.handDirection, r.thumbOpening, r.thumbAngle, r.thumbOsc);
    return text;
}

bool groundTruth::parseCsvLine(const std::string& line, groundTruthRow& r) {
    std::vector<double> v;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, ',')) {
        char* end = nullptr;
        double value = std::strtod(field.c_str(), &end);
        // A field whose text does not start with a number fails the whole line, so the header line
        // (starting "frame") and empty fields between commas are rejected. Text after a number
        // inside a field is ignored by strtod.
        if (end == field.c_str()) return false;
        v.push_back(value);
    }
    // Exactly the 18 columns csvLine writes; frame is truncated back to int.
    if (v.size() != 18) return false;
    r.frame = static_cast<int>(v[0]);
    r.time = v[1];
    r.present = v[2] != 0;
    r.whole = v[3] != 0;
    r.shoulder = {static_cast<float>(v[4]), static_cast<float>(v[5])};
    r.elbow = {static_cast<float>(v[6]), static_cast<float>(v[7])};
    r.wrist = {static_cast<float>(v[8]), static_cast<float>(v[9])};
    r.hand = {static_cast<float>(v[10]), static_cast<float>(v[11])};
    r.upperArmDirection = static_cast<float>(v[12]);
    r.forearmDirection = static_cast<float>(v[13]);
    r.handDirection = static_cast<float>(v[14]);
    r.thumbOpening = static_cast<float>(v[15]);
    r.thumbAngle = static_cast<float>(v[16]);
    r.thumbOsc = static_cast<float>(v[17]);
    return true;
}

}  // namespace scenes
