#pragma once

#include "depthScene.h"
#include "groundTruth.h"

namespace scenes {

struct sequenceOptions {
    double seconds = 20.0;  // the script below, cut or continued (its last phase repeats) to this length
    sensorFaults faults;    // applied to every frame
};

// The scripted motion at 30 frames per second:
//   0.0 -  1.5 s  standing still, arm out to the left, thumb half open
//   1.5 -  9.0 s  upper arm and forearm sweep up and down, thumb opens and closes (0..70 degrees)
//   9.5 - 10.5 s  the person walks out of view to the right
//  10.5 - 12.5 s  nobody in view
//  12.5 - 13.5 s  the person walks back in
//  14.0 s -       the forearm sweeps against a lowered upper arm, the thumb opens and closes faster
// Every bend stays within the arm model's limits (elbow -80..30, wrist -90..90 degrees).
// Frame i of the same options is always the same scene.
class sceneSequence {
public:
    explicit sceneSequence(const sequenceOptions& options = sequenceOptions());

    int frameCount() const;
    static double timeOf(int frame) { return frame / framesPerSecond; }
    depthScene scene(int frame) const;
    groundTruthRow truth(int frame) const;

    sequenceOptions options;
};

}  // namespace scenes
