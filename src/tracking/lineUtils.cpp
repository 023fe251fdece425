#include "lineUtils.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "ofConstants.h"

namespace {

// Angle in degrees between two unit (or zero) vectors from their dot product, -1 to 1; a zero
// vector counts as perpendicular. (Rounding can push the product of two unit vectors just past
// 1 or -1; such a product counts as 1 or -1.)
double angleOf(float cosine) { return std::acos(double(cosine)) * RAD_TO_DEG; }

// Floats in the order of their values, as integers.
std::int64_t orderOf(float f) {
    std::int32_t bits;
    std::memcpy(&bits, &f, sizeof bits);
    return bits >= 0 ? bits : std::int64_t(INT32_MIN) - bits;
}

float floatOf(std::int64_t order) {
    const std::int32_t bits = std::int32_t(order >= 0 ? order : std::int64_t(INT32_MIN) - order);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

}  // namespace

// The angle falls as the dot product rises, so `angleOf(c) < limit` holds exactly for the
// floats c from the smallest one that passes, found by halving.
float lineUtils::smallestCosineBelow(double limit) {
    if (!(angleOf(1.0f) < limit)) return std::numeric_limits<float>::infinity();
    if (angleOf(-1.0f) < limit) return -std::numeric_limits<float>::infinity();
    std::int64_t fails = orderOf(-1.0f), passes = orderOf(1.0f);
    while (passes - fails > 1) {
        const std::int64_t middle = fails + (passes - fails) / 2;
        (angleOf(floatOf(middle)) < limit ? passes : fails) = middle;
    }
    return floatOf(passes);
}

namespace {

// alongs[k] is the unit step from vertex k to the next one; a step leading back is its negative,
// as a difference taken the other way round is.
bool isPeak(const ofPolyline& line, const std::vector<ofVec3f>& alongs, int n, int r, float passingCosine, int steps,
            bool flip) {
    if (steps <= 1) return true;
    auto at = [&](int k) -> const ofVec3f& { return line[lineUtils::wrapIndex(k, n)]; };
    ofVec3f chord = at(r + 1) - at(r - 1);
    ofVec3f normal = flip ? ofVec3f(chord.y, -chord.x, 0) : ofVec3f(-chord.y, chord.x, 0);
    normal.normalize();
    for (int i = 1; i < steps; i++) {
        const ofVec3f back = -alongs[size_t(lineUtils::wrapIndex(r - i, n))];
        if (normal.dot(back) >= passingCosine) return false;
        const ofVec3f& forward = alongs[size_t(lineUtils::wrapIndex(r + i - 1, n))];
        if (normal.dot(forward) >= passingCosine) return false;
    }
    return true;
}

// Replaces each run of peaks by its middle index. The walk starts at a non-peak,
// so a run that wraps past index 0 stays one run.
std::vector<int> mergeRuns(const std::vector<int>& peaks, int n, int skip) {
    std::vector<char> isPeakAt(n, 0);
    for (int p : peaks) isPeakAt[p] = 1;
    int start = 0;
    while (start < n && isPeakAt[start]) start++;
    if (start == n) start = 0;

    std::vector<int> merged;
    std::vector<int> run;
    bool open = false;
    int gaps = 0;
    auto close = [&]() {
        merged.push_back(run[run.size() / 2]);
        open = false;
    };
    for (int l = 0; l < n; l++) {
        int k = (start + l) % n;
        bool last = l == n - 1;
        if (isPeakAt[k]) {
            if (!open) {
                run.clear();
                gaps = 0;
            }
            run.push_back(k);
            open = true;
            if (last) close();
        } else if (open) {
            gaps++;
            if (gaps > skip || last) close();
        }
    }
    return merged;
}

}  // namespace

int lineUtils::wrapIndex(int i, int n) {
    int r = i % n;
    return r < 0 ? r + n : r;
}

std::vector<int> lineUtils::getPeaks(const ofPolyline& outline, float angle, int steps, bool flip, bool merge, int skip) {
    std::vector<int> peaks;
    int n = int(outline.size());
    if (n <= 2) return peaks;

    // A step fails when its angle to the normal is below the limit: when its dot product with
    // the normal reaches this cosine. It spares every step of the search its arc cosine.
    const float passingCosine = smallestCosineBelow(double(angle) + 90);
    std::vector<ofVec3f> alongs(static_cast<size_t>(n));
    for (int k = 0; k < n; k++) alongs[size_t(k)] = (outline[size_t(wrapIndex(k + 1, n))] - outline[size_t(k)]).getNormalized();
    for (int r = 0; r < n; r++) {
        if (isPeak(outline, alongs, n, r, passingCosine, steps, flip)) peaks.push_back(r);
    }
    if (!merge || peaks.empty()) return peaks;
    return mergeRuns(peaks, n, skip);
}
