#pragma once

#include <vector>

#include "ofPolyline.h"

class lineUtils {
public:
    // Indices of the vertices of a closed outline that stick out along the
    // outline's normal: tips with flip off, dents with flip on. A vertex is a
    // peak when, for steps - 1 points on each side, every step leading away from
    // it turns at least `angle` degrees past the perpendicular to the normal.
    // With merge on, each run of peaks (tolerating `skip` non-peaks inside it)
    // becomes its middle index.
    static std::vector<int> getPeaks(const ofPolyline& outline, float angle, int steps, bool flip, bool merge, int skip);
    // The smallest float c from -1 to 1 whose angle acos(c), in degrees, is below `limit`, so
    // that for any float c that angle (of c clamped to -1..1) is below the limit exactly when c
    // is at least this; infinity when no angle is below it, -infinity when every one is.
    static float smallestCosineBelow(double limit);
    // Index i on a closed outline of n points (n > 0): any offset, negative ones too, wraps.
    static int wrapIndex(int i, int n);
};
