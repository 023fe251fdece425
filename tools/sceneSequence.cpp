/*
 * Builds each frame's scene from that frame's time alone. A smoothstep-eased horizontal shift of
 * the torso walks the person out of view and back. Two eased phases of sine waves are added to
 * resting upper-arm, bend and thumb angles, and placeArm then poses the arm. truth rebuilds the
 * same scene, so it matches the rendered frame.
 */
#include "sceneSequence.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

// Cubic ease with zero slope at both ends, e.g. x=0.5 gives 0.5 and x=1.2 clamps to 1.
double smoothstep(double x) {
    x = std::clamp(x, 0.0, 1.0);
    return x * x * (3.0 - 2.0 * x);
}

// 0 before `start`, rising to 1 over `rise` seconds, falling back to 0 over the `rise` seconds before `end`.
double envelope(double t, double start, double end, double rise) {
    // With start 1.5, end 9 and rise 1: t=2 gives 0.5, t=3 gives 1 and t=8.5 gives 0.5 on the way
    // down.
    return smoothstep((t - start) / rise) * (1.0 - smoothstep((t - (end - rise)) / rise));
}

double wave(double t, double period, double phase = 0.0) { return std::sin(2.0 * M_PI * t / period + phase); }

constexpr double walkOutStart = 9.5;
constexpr double walkSeconds = 1.0;
constexpr double walkInStart = 12.5;
constexpr double walkDistance = 760.0;  // far enough that even the outstretched hand is out of view

}  // namespace

sceneSequence::sceneSequence(const sequenceOptions& opts) : options(opts) {}

int sceneSequence::frameCount() const {
    // Rounded to the nearest whole frame and never negative.
    return std::max(0, static_cast<int>(std::lround(options.seconds * framesPerSecond)));
}

depthScene sceneSequence::scene(int frame) const {
    const double t = timeOf(frame);
    depthScene s;
    s.frame = frame;
    s.faults = options.faults;

    double shift = 0.0;
    // From 9.5 s the shift eases to 760 over one second and holds there, and from 12.5 s it eases
    // back to 0.
    if (t >= walkOutStart && t < walkInStart) {
        shift = walkDistance * smoothstep((t - walkOutStart) / walkSeconds);
    } else if (t >= walkInStart) {
        shift = walkDistance * (1.0 - smoothstep((t - walkInStart) / walkSeconds));
    }
    s.torsoCentre = {static_cast<float>(440.0 + shift), 265.0f};
    s.shoulder = shoulderFor(s.torsoCentre);

    // Resting pose, and the two phases of motion laid over it.
    double upper = 5.0, bend = 5.0, thumb = 35.0;
    const double a = envelope(t, 1.5, 9.0, 1.0);
    if (a > 0.0) {
        double tau = t - 1.5;
        upper += a * 20.0 * wave(tau, 7.5);
        bend += a * 20.0 * wave(tau, 4.5, 0.8);
        thumb += a * 35.0 * wave(tau, 3.6);
    }
    // b reaches 1 at 15 s and stays there, so this phase runs until the last frame.
    const double b = smoothstep((t - 14.0) / 1.0);
    if (b > 0.0) {
        double tau = t - 14.0;
        upper += b * (-13.0 + 12.0 * wave(tau, 6.0));
        bend += b * (10.0 + 22.0 * wave(tau, 2.8));
        thumb += b * 35.0 * wave(tau, 2.5);
    }
    armDirections d;
    d.upperArm = static_cast<float>(upper);
    // The forearm's direction is the upper arm's plus the bend, and the hand tilts half as far as
    // the forearm.
    d.forearm = static_cast<float>(upper + bend);
    d.hand = 0.5f * d.forearm;
    placeArm(s, d);
    s.thumbOpening = static_cast<float>(std::clamp(thumb, 0.0, 90.0));
    return s;
}

groundTruthRow sceneSequence::truth(int frame) const { return groundTruth::of(scene(frame), timeOf(frame)); }

}  // namespace scenes
