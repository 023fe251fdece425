// The tilt control over simulated runs at 30 frames per second, with a motor that keeps
// the last requested angle as the Kinect layer does.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "ofControlPanel.h"
#include "strivex.h"
#include "tiltControl.h"

ofControlPanel* guiPtr = nullptr;

namespace {

struct command {
    float time;
    float angle;
};

class tiltRun {
public:
    ofControlPanel gui;
    strivex tracker;
    float target = 0;  // the motor's last requested angle
    float nextTiltTime = 0;
    std::vector<command> commands;

    tiltRun() {
        gui.setup("tilt", 0, 0, 400, 300, false, false);
        gui.addSlider("kinectTopPt", "kinectTopPt", 0.15f, 0, 1, false);
        gui.addSlider("kinectBotPt", "kinectBotPt", 0.45f, 0, 1, false);
        gui.addSlider("kinectBotMax", "kinectBotMax", 0.55f, 0, 1, false);
    }

    // Frames from `from` to `to` seconds; with `armHeld` every frame accepts the arm and
    // shows the person, whose top is at `top`.
    void run(float from, float to, bool armHeld, float top) {
        for (int i = 0; from + i / 30.0f < to; i++) {
            const float now = from + i / 30.0f;
            if (armHeld) {
                tracker.lastFoundTime = now;
                tracker.lastPersonSeenTime = now;
                tracker.personTopY = top;
            }
            float angle = 0;
            if (tiltControl::step(now, tracker, target, nextTiltTime, gui, angle)) {
                target = std::clamp(angle, -30.0f, 30.0f);
                commands.push_back({now, angle});
            }
        }
    }
};

TEST(TiltControl, NobodySeenForHalfAMinuteSendsTheIdleTiltOncePer30Seconds) {
    tiltRun r;
    r.tracker.lastPersonSeenTime = 0;
    r.tracker.lastFoundTime = -100;  // never steered
    r.run(0, 100, false, 0);
    ASSERT_EQ(r.commands.size(), 3u);
    for (size_t i = 0; i < r.commands.size(); i++) {
        EXPECT_NEAR(r.commands[i].angle, 12, 1e-4);
        EXPECT_NEAR(r.commands[i].time, 30 + 30 * i, 0.1) << i;
    }
    EXPECT_NEAR(r.nextTiltTime, r.commands.back().time + 7, 1e-4);
}

TEST(TiltControl, PersonTooHighStepsUpEvery3SecondsToTheLimit) {
    tiltRun r;
    r.run(10, 30, true, 0.10f);
    std::vector<float> angles;
    for (const command& c : r.commands) angles.push_back(c.angle);
    ASSERT_GE(angles.size(), 6u);
    const float expected[] = {6, 12, 18, 24, 30, 30};
    for (int i = 0; i < 6; i++) EXPECT_NEAR(angles[i], expected[i], 1e-3) << i;
    for (size_t i = 1; i < r.commands.size(); i++) {
        EXPECT_NEAR(r.commands[i].time - r.commands[i - 1].time, 3, 0.05) << i;
    }
}

TEST(TiltControl, PersonTooLowStepsDownUntilTheTiltIsNoLongerAboveTheMaximum) {
    tiltRun r;
    r.target = 12;
    r.run(10, 30, true, 0.50f);
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_NEAR(r.commands[0].angle, 6, 1e-3);
    EXPECT_NEAR(r.commands[1].angle, 0, 1e-3);
    EXPECT_NEAR(r.commands[1].time - r.commands[0].time, 3, 0.05);
}

TEST(TiltControl, PersonInsideTheBandLeavesTheTiltAlone) {
    tiltRun r;
    r.target = 6;
    r.run(10, 30, true, 0.30f);
    EXPECT_TRUE(r.commands.empty());
}

TEST(TiltControl, SteeringIsHeldBackForSevenSecondsAfterTheIdleTilt) {
    tiltRun r;
    r.tracker.lastPersonSeenTime = 0;
    r.tracker.lastFoundTime = -100;
    r.run(0, 31, false, 0);
    ASSERT_EQ(r.commands.size(), 1u);
    const float idleTime = r.commands[0].time;
    // The person comes back at once, too high in the image.
    r.run(31, 45, true, 0.05f);
    ASSERT_GE(r.commands.size(), 2u);
    EXPECT_GT(r.commands[1].time, idleTime + 7);
    EXPECT_LT(r.commands[1].time, idleTime + 7.1);
    EXPECT_NEAR(r.commands[1].angle, 18, 1e-3);  // 12 + 6
}

TEST(TiltControl, SteersOnlyWithinFiveSecondsOfTheLastAcceptedArm) {
    struct steerCase {
        float sinceFound;
        bool steers;
    };
    const steerCase cases[] = {{0, true}, {4.9f, true}, {5, false}, {60, false}};
    for (const steerCase& c : cases) {
        tiltRun r;
        const float now = 100;
        r.tracker.lastPersonSeenTime = now;
        r.tracker.lastFoundTime = now - c.sinceFound;
        r.tracker.personTopY = 0.05f;
        float angle = 0;
        EXPECT_EQ(tiltControl::step(now, r.tracker, 0, r.nextTiltTime, r.gui, angle), c.steers) << c.sinceFound;
    }
}

// Before the first accepted arm the found time is 0, so the first 5 seconds steer with
// the person's top still at 0: the camera tilts up twice, 3 seconds apart.
TEST(TiltControl, FirstFiveSecondsOfARunSteerWithTheTopStillAtZero) {
    tiltRun r;
    r.tracker.lastFoundTime = 0;
    r.tracker.lastPersonSeenTime = 0;
    r.tracker.personTopY = 0;
    r.run(0, 10, false, 0);
    ASSERT_EQ(r.commands.size(), 2u);
    EXPECT_NEAR(r.commands[0].angle, 6, 1e-3);
    EXPECT_NEAR(r.commands[1].angle, 12, 1e-3);
    EXPECT_NEAR(r.commands[1].time - r.commands[0].time, 3.0f, 0.05);
}

}  // namespace
