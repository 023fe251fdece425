#include "lineUtils.h"

#include <algorithm>
#include <cmath>

#include "ofConstants.h"

namespace {

// Angle in degrees between two unit (or zero) vectors; a zero vector counts as
// perpendicular. Rounding can push the product of two unit vectors just past 1,
// so it is clamped.
double angleTo(const ofVec3f& a, const ofVec3f& b) {
    double c = std::clamp(double(a.dot(b)), -1.0, 1.0);
    return std::acos(c) * RAD_TO_DEG;
}

bool isPeak(const ofPolyline& line, int n, int r, double limit, int steps, bool flip) {
    if (steps <= 1) return true;
    auto at = [&](int k) -> const ofVec3f& { return line[lineUtils::wrapIndex(k, n)]; };
    ofVec3f chord = at(r + 1) - at(r - 1);
    ofVec3f normal = flip ? ofVec3f(chord.y, -chord.x, 0) : ofVec3f(-chord.y, chord.x, 0);
    normal.normalize();
    for (int i = 1; i < steps; i++) {
        ofVec3f back = (at(r - i) - at(r - i + 1)).getNormalized();
        if (angleTo(normal, back) < limit) return false;
        ofVec3f forward = (at(r + i) - at(r + i - 1)).getNormalized();
        if (angleTo(normal, forward) < limit) return false;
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

    double limit = double(angle) + 90;
    for (int r = 0; r < n; r++) {
        if (isPeak(outline, n, r, limit, steps, flip)) peaks.push_back(r);
    }
    if (!merge || peaks.empty()) return peaks;
    return mergeRuns(peaks, n, skip);
}
