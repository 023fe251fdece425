// The application object without a window: its start-up (destination, panel, settings,
// OSC set-up), its keys, the flip rule of the frame loop, and the tracking road of
// updateCapture on the synthetic scenes with a real receiver on a loopback port.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "appTestSupport.h"
#include "armMessage.h"
#include "boundsMaskMaker.h"
#include "movieWriter.h"
#include "ofAppGlutWindow.h"
#include "ofLog.h"
#include "ofxOscMessage.h"
#include "oscDestination.h"
#include "sceneRenderer.h"
#include "sceneSequence.h"
#include "testApp.h"

namespace {

namespace fs = std::filesystem;

const char* const systemFont = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

std::string settingsWithSendOsc(bool on) {
    return std::string("<sendOSC>\n    <val_0>") + (on ? "1" : "0") + "</val_0>\n</sendOSC>\n";
}

guiBaseObject* element(ofControlPanel& gui, const std::string& xmlName) {
    for (const xmlAssociation& a : gui.xmlAssociations) {
        if (a.xmlName == xmlName) return a.element;
    }
    return nullptr;
}

int countLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    size_t at = 0;
    while ((at = text.find(prefix, at)) != std::string::npos) {
        if (at == 0 || text[at - 1] == '\n') count++;
        at += prefix.size();
    }
    return count;
}

double angleError(double a, double b) { return std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0); }

double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[size_t(std::lround(p * double(values.size() - 1)))];
}

// A data folder with the font, a fixed interface listing in place of the machine's, and an
// application object whose globals start fresh.
class testAppTest : public testing::Test {
protected:
    appTest::dataFolder data;
    appTest::fixedInterfaceListing listing{appTest::documentationListing()};
    std::unique_ptr<testApp> app;
    ofLogLevel oldLevel = ofGetLogLevel();

    void SetUp() override {
        hide = false;
        bDebug = false;
        oscSetup = false;
        bRecordFrames = false;
        std::error_code ec;
        fs::copy_file(systemFont, data.path / "MONACO.TTF", ec);
        app = std::make_unique<testApp>();
    }
    void TearDown() override {
        app.reset();
        guiPtr = nullptr;
        trackManPtr = nullptr;
        oscSetup = false;
        ofClearElapsedTimeOverride();
        ofSetLogLevel(oldLevel);
    }

    // Start-up with its console output captured. The destination is always loopback.
    std::string setupApp(int port = 9) {
        data.write("oscIP.xml", "<ip>127.0.0.1</ip>\n<port>" + std::to_string(port) + "</port>\n");
        testing::internal::CaptureStdout();
        app->setup();
        return testing::internal::GetCapturedStdout();
    }
};

struct control {
    int column;
    char kind;  // c chart, t toggle, s slider, v image view
    const char* label;
    const char* xmlName;
    float value, min, max;
    bool isInt;
};

// The layout as the tracking and the settings file know it: columns 0, 1, 3, 2 in this order.
const control layout[] = {
    {0, 'c', "some chart", "", 0, 0, 0, false},
    {0, 't', "send osc", "sendOSC", 0, 0, 1, false},
    {0, 't', "flip horiz", "flipVideoH", 0, 0, 1, false},
    {0, 't', "flip vert", "flipVideoV", 0, 0, 1, false},
    {0, 's', "clipMin (cm)", "clipMin", 80, 0, 400, true},
    {0, 's', "clipMax (cm)", "clipMax", 180, 0, 400, true},
    {0, 't', "filter 255 pixels", "bFilterWhitePixels", 0, 0, 1, false},
    {0, 'v', "preview", "", 200, 150, 0, false},
    {0, 'v', "body thresh", "", 200, 150, 0, false},
    {0, 's', "arm smoothAmnt", "smoothAmnt", 11, 3, 20, true},
    {0, 's', "arm smoothThresh", "smoothThresh", 70, 20, 200, true},
    {0, 's', "minArmLength", "minArmLength", 100, 20, 400, false},
    {0, 's', "maxPercentInPoly", "maxPercentInPoly", 0.6f, 0, 1, false},
    {0, 's', "peakSkipForArm", "peakSkipAllowedForArm", 4, 0, 10, true},
    {0, 's', "blur_bounds_thresh", "blur_bounds_thresh", 160, 0, 255, true},
    {0, 's', "minBlobSizePct", "minBlobSizePct", 1, 0.1f, 4, false},
    {0, 's', "maxBlobSizePct", "maxBlobSizePct", 1, 0.1f, 4, false},
    {1, 'v', "arm track", "", 200, 150, 0, false},
    {1, 'v', "hand", "", 200, 150, 0, false},
    {1, 'v', "skel", "", 200, 150, 0, false},
    {1, 's', "skelThresh", "skelThresh", 7, 3, 15, true},
    {1, 's', "skelThresh2", "skelThresh2", 1, 1, 7, true},
    {1, 's', "skelHandBlur", "skelHandBlur", 5, 1, 11, true},
    {1, 's', "handPostBlurThresh", "handPostBlurThresh", 170, 0, 255, true},
    {1, 's', "handContourSmooth", "handContourSmooth", 7, 1, 200, true},
    {3, 'v', "arm track", "", 640, 480, 0, false},
    {2, 's', "LegRemoveYStartPct", "LegRemoveYStartPct", 0.7f, 0, 1, false},
    {2, 's', "LegRemoveYEndPct", "LegRemoveYEndPct", 0.9f, 0, 1, false},
    {2, 's', "LegRemoveYReducePct", "LegRemoveYReducePct", 0.8f, 0, 1, false},
    {2, 's', "numSegments", "numSegments", 5, 2, 12, true},
    {2, 's', "backHandCuttof", "backHandCuttof", -7, -30, 30, true},
    {2, 's', "thumbMaxY", "thumbMaxY", 1.2f, 0.7f, 3, false},
    {2, 's', "thumbAngleThresh", "thumbAngleThresh", 100, 50, 140, false},
    {2, 's', "thumbAngleThresh2", "thumbAngleThresh2", 3, 0.1f, 20, false},
    {2, 's', "thumbAngleThresh2Inner", "thumbAngleThresh2Inner", 3, 0.1f, 20, false},
    {2, 's', "handNumPts", "handNumPts", 15, 3, 30, true},
    {2, 's', "peakSkipForHand", "peakSkipAllowedForHand", 4, 0, 10, true},
    {2, 's', "avgThumbLen", "avgThumbLen", 0.2f, 0.01f, 1, false},
    {2, 's', "elbowSmooth", "elbowSmooth", 0.4f, 0, 1, false},
    {2, 's', "shoulderSmooth", "shoulderSmooth", 0.4f, 0, 1, false},
    {2, 's', "wristSmooth", "wristSmooth", 0.4f, 0, 1, false},
    {2, 's', "kinectTopPt", "kinectTopPt", 0.15f, 0, 1, false},
    {2, 's', "kinectBotPt", "kinectBotPt", 0.45f, 0, 1, false},
    {2, 's', "kinectBotMax", "kinectBotMax", 0.55f, 0, 1, false},
};

TEST_F(testAppTest, SetupBuildsOneTabWithEveryControlInItsColumnAndOrder) {
    const std::string output = setupApp();
    ofControlPanel& gui = app->gui;
    EXPECT_EQ(guiPtr, &gui);
    EXPECT_EQ(app->guiAlias, &gui);
    EXPECT_EQ(trackManPtr, &app->trackMan);
    ASSERT_EQ(gui.panels.size(), 1u);
    guiTypePanel* tab = gui.panels[0];
    EXPECT_EQ(tab->name, "kinect");
    EXPECT_EQ(tab->columns.size(), 5u);
    ASSERT_EQ(tab->children.size(), std::size(layout));
    EXPECT_EQ(gui.xmlAssociations.size(), 37u);  // the toggles and sliders, nothing else

    // The image views' sources, in the order they appear.
    ofBaseDraws* const sources[] = {&app->input.depthImage, &app->input.boundsImage, &app->tracker.bodyMask,
                                    &app->handTrack.handMask, &app->handTrack, &app->tracker};
    size_t view = 0;
    for (size_t i = 0; i < std::size(layout); i++) {
        const control& c = layout[i];
        guiBaseObject* e = tab->children[i];
        SCOPED_TRACE(std::string(c.label) + " #" + std::to_string(i + 1));
        EXPECT_EQ(tab->whichColumn[i], c.column);
        EXPECT_EQ(e->name, c.label);
        switch (c.kind) {
            case 'c': {
                auto* chart = dynamic_cast<guiTypeChartPlotter*>(e);
                ASSERT_NE(chart, nullptr);
                EXPECT_EQ(chart->var.displayName, "app fps");
                EXPECT_EQ(chart->var.valuePtr, &app->appFrameRate);
                EXPECT_EQ(chart->var.varType, 2);
                EXPECT_EQ(chart->var.precision, 2);
                EXPECT_TRUE(chart->var.autoUpdate);
                EXPECT_FALSE(chart->var.updateOnce);
                EXPECT_EQ(chart->historyLength, 200);
                EXPECT_EQ(chart->min, 5);
                EXPECT_EQ(chart->max, 80);
                EXPECT_EQ(chart->hitArea.width, 200);
                EXPECT_EQ(chart->hitArea.height, 50);
                break;
            }
            case 'v': {
                auto* drawable = dynamic_cast<guiTypeDrawable*>(e);
                ASSERT_NE(drawable, nullptr);
                EXPECT_EQ(drawable->drawable, sources[view++]);
                EXPECT_EQ(drawable->hitArea.width, c.value);
                EXPECT_EQ(drawable->hitArea.height, c.min);
                break;
            }
            case 't':
            case 's': {
                if (c.kind == 't') {
                    EXPECT_NE(dynamic_cast<guiTypeToggle*>(e), nullptr);
                } else {
                    EXPECT_NE(dynamic_cast<guiTypeSlider*>(e), nullptr);
                    EXPECT_EQ(e->dataType, c.isInt ? 1 : 0);
                }
                EXPECT_EQ(e->xmlName, c.xmlName);
                EXPECT_EQ(element(gui, c.xmlName), e);
                EXPECT_FLOAT_EQ(e->value.getValueF(0), c.value);
                EXPECT_FLOAT_EQ(e->value.getMin(0), c.min);
                EXPECT_FLOAT_EQ(e->value.getMax(0), c.max);
                break;
            }
        }
    }
    EXPECT_EQ(view, std::size(sources));
    EXPECT_EQ(countLines(output, "font loaded okay!"), 1) << output;
    EXPECT_EQ(countLines(output, " this many devices "), 1) << output;
    EXPECT_EQ(countLines(output, "setting up osc on: "), 0) << output;
}

// The settings file shipped in bin/data is what the panel saves from its defaults.
TEST_F(testAppTest, ShippedSettingsFileHoldsTheDefaultsAsThePanelWritesThem) {
    setupApp();
    app->gui.saveSettings();
    const std::string saved = data.read("controlPanelSettings.xml");
    std::ifstream in(std::string(STRIVEX_SOURCE_DIR) + "/bin/data/controlPanelSettings.xml", std::ios::binary);
    const std::string shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(saved, shipped);
}

TEST_F(testAppTest, SecondSettingsLoadGivesTheControlsTheirStoredValues) {
    data.write("controlPanelSettings.xml",
               "<clipMax><val_0>500</val_0></clipMax>\n<minArmLength><val_0>150.7</val_0></minArmLength>\n"
               "<thumbAngleThresh2><val_0>0.5</val_0></thumbAngleThresh2>\n<flipVideoV><val_0>1</val_0></flipVideoV>\n");
    setupApp();
    EXPECT_EQ(app->gui.getValueI("clipMax"), 400);  // the slider's maximum
    EXPECT_FLOAT_EQ(app->gui.getValueF("minArmLength"), 150.7f);
    EXPECT_EQ(app->gui.getValueI("minArmLength"), 150);
    EXPECT_EQ(app->gui.getValueI("thumbAngleThresh2"), 0);
    EXPECT_TRUE(app->gui.getValueB("flipVideoV"));
    EXPECT_EQ(app->gui.getValueI("clipMin"), 80);  // not in the file: the default
}

// Nothing is sent: "send osc" is off without a settings file.
TEST_F(testAppTest, DestinationIsTheListingsBroadcastAddressWithTheOverridesPort) {
    data.write("oscIP.xml", "<port>9000</port>\n");
    testing::internal::CaptureStdout();
    app->setup();
    testing::internal::GetCapturedStdout();
    EXPECT_FALSE(oscSetup);
    EXPECT_EQ(app->oscHost, "192.0.2.255");
    EXPECT_EQ(app->oscPort, 9000);
}

TEST_F(testAppTest, SendOscStoredOnSetsUpTheSenderOnceAtStartUp) {
    data.write("controlPanelSettings.xml", settingsWithSendOsc(true));
    const std::string output = setupApp(40000);
    EXPECT_EQ(countLines(output, "setting up osc on: 127.0.0.1 port 40000\n"), 1) << output;
    EXPECT_TRUE(oscSetup);
    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; i++) app->update();
    const std::string later = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(later, "setting up osc on: "), 0) << later;
}

TEST_F(testAppTest, SendOscSwitchedOnAtRunTimeSetsUpTheSenderOnTheNextFrameOnly) {
    const std::string output = setupApp(40001);
    EXPECT_EQ(countLines(output, "setting up osc on: "), 0);
    EXPECT_FALSE(oscSetup);
    guiBaseObject* toggle = element(app->gui, "sendOSC");
    ASSERT_NE(toggle, nullptr);

    testing::internal::CaptureStdout();
    app->update();
    toggle->setValue(1, 0);
    app->update();
    app->update();
    toggle->setValue(0, 0);
    app->update();
    toggle->setValue(1, 0);
    app->update();
    const std::string later = testing::internal::GetCapturedStdout();
    EXPECT_EQ(countLines(later, "setting up osc on: 127.0.0.1 port 40001\n"), 1) << later;
    EXPECT_EQ(countLines(later, "setting up osc on: "), 1) << later;
}

TEST_F(testAppTest, KeysHideTheDebugFlagAndArrowsStayOnTheOnlyTab) {
    setupApp();
    struct keyCase {
        int key;
        bool hide, debug;
    };
    const keyCase cases[] = {
        {'h', true, false}, {'h', false, false}, {'d', false, true}, {'H', false, true},
        {'F', false, true}, {'D', false, true},  {'d', false, false},
    };
    for (const keyCase& c : cases) {
        app->keyPressed(c.key);
        EXPECT_EQ(hide, c.hide) << char(c.key);
        EXPECT_EQ(bDebug, c.debug) << char(c.key);
    }
    for (int key : {int(OF_KEY_LEFT), int(OF_KEY_RIGHT), int(OF_KEY_RIGHT), int(OF_KEY_LEFT)}) {
        app->keyPressed(key);
        EXPECT_EQ(app->gui.getSelectedPanel(), 0);
    }
    const bool fullscreen = ofAppGlutWindow::isFullscreen();
    app->keyPressed('f');
    EXPECT_NE(ofAppGlutWindow::isFullscreen(), fullscreen);
    app->keyPressed('f');
    EXPECT_EQ(ofAppGlutWindow::isFullscreen(), fullscreen);
}

// What the frame loop hands on: the movie's frame as it is, or mirrored left-right when
// exactly one Kinect was counted and "flip horiz" is off.
TEST_F(testAppTest, ExactlyOneKinectMirrorsTheFrameUnlessFlipHorizIsOn) {
    const cv::Mat frame = scenes::sceneRenderer::renderDepth(scenes::sceneSequence().scene(0));
    {
        scenes::movieWriter movie;
        ASSERT_TRUE(movie.open((data.path / "kinectTest.mov").string())) << movie.error;
        for (int i = 0; i < 20; i++) ASSERT_TRUE(movie.add(frame)) << movie.error;
        ASSERT_TRUE(movie.close()) << movie.error;
    }
    cv::Mat mirrored;
    cv::flip(frame, mirrored, 1);

    struct flipCase {
        int kinects;
        bool flipH;
        bool mirrored;
    };
    const flipCase cases[] = {{0, false, false}, {1, false, true}, {1, true, false}, {2, false, false}, {0, true, true}};
    float now = 10;
    ofSetElapsedTimeOverride(now);
    setupApp();
    ASSERT_EQ(app->input.width, 640);
    for (const flipCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.kinects) + " Kinect(s), flip horiz " + (c.flipH ? "on" : "off"));
        app->numKinects = c.kinects;
        element(app->gui, "flipVideoH")->setValue(c.flipH ? 1 : 0, 0);
        app->bNewFrame = false;
        for (int i = 0; i < 10 && !app->bNewFrame; i++) {
            now += 1 / 30.0f;
            ofSetElapsedTimeOverride(now);
            app->update();
        }
        ASSERT_TRUE(app->bNewFrame);
        const cv::Mat seen(480, 640, CV_8UC1, app->input.depthImage.getPixels());
        const cv::Mat& expected = c.mirrored ? mirrored : frame;
        EXPECT_EQ(cv::countNonZero(seen != expected), 0);
    }
}

// The whole road of updateCapture over the scripted scenes at 30 frames per second: a
// message exactly on the frames where the arm is accepted and held past the re-acquisition
// delay, carrying the model's values, and those values against the ground truth.
// Limits in degrees (median, 90th percentile over the frames showing the whole person),
// about 1.5 times what the smoothed model reaches here (upper arm 3.3 and 8.4, forearm 5.3
// and 10.9, hand 10.1 and 24.5, thumb 2.4 and 29: the thumb lags its fast openings).
class updateCaptureTest : public testAppTest {};

TEST_F(updateCaptureTest, SendsTheModelOnHeldFramesAndFollowsTheGroundTruth) {
    appTest::loopbackReceiver receiver;
    ASSERT_GT(receiver.port, 0);
    data.write("controlPanelSettings.xml", settingsWithSendOsc(true));
    ofSetElapsedTimeOverride(10);
    setupApp(receiver.port);
    // Nothing goes anywhere but to the loopback receiver.
    ASSERT_EQ(app->oscHost, "127.0.0.1");
    ASSERT_EQ(app->oscPort, receiver.port);
    ASSERT_TRUE(oscSetup);

    liveInput& input = app->input;
    input.depthImage.allocate(640, 480);
    ofxCvGrayscaleImage current;
    current.allocate(640, 480);
    guiBaseObject* sendToggle = element(app->gui, "sendOSC");

    const scenes::sceneSequence sequence;
    std::vector<double> upper, forearm, hand, thumb;
    int sent = 0, heldWhileOff = 0, firstHeld = -1;
    testing::internal::CaptureStdout();
    for (int i = 0; i < sequence.frameCount(); i++) {
        SCOPED_TRACE("frame " + std::to_string(i));
        const float now = float(10 + scenes::sceneSequence::timeOf(i));
        ofSetElapsedTimeOverride(now);
        const cv::Mat depth = scenes::sceneRenderer::renderDepth(sequence.scene(i));
        input.depthImage.setFromPixels(depth.data, 640, 480);
        current = input.depthImage;
        boundsMaskMaker::make(current, input.boundsImage);
        // "send osc" off for two seconds in the middle of the first sweep.
        const bool sending = i < 120 || i >= 180;
        sendToggle->setValue(sending ? 1 : 0, 0);

        app->updateCapture(input, app->tracker, app->handTrack, false);

        const strivex& tracker = app->tracker;
        const bool held = tracker.bFound && now - tracker.foundSinceTime > tracker.reacquireDelay;
        if (held && firstHeld < 0) firstHeld = i;
        auto datagrams = receiver.receive(0);
        ASSERT_EQ(datagrams.size(), held && sending ? 1u : 0u);
        if (held && !sending) heldWhileOff++;
        if (datagrams.empty()) continue;
        sent++;

        ofxOscMessage expected;
        armMessage::build(tracker.model, expected);
        const std::vector<uint8_t>& bytes = datagrams[0];
        ASSERT_EQ(bytes.size(), 52u);
        for (int k = 0; k < 4; k++) EXPECT_EQ(appTest::floatAt(bytes, 36 + 4 * k), expected.getArgAsFloat(k)) << k;

        const scenes::groundTruthRow truth = sequence.truth(i);
        if (!truth.whole) continue;
        upper.push_back(angleError(appTest::floatAt(bytes, 36), truth.upperArmDirection));
        forearm.push_back(angleError(appTest::floatAt(bytes, 40), truth.forearmDirection));
        hand.push_back(angleError(appTest::floatAt(bytes, 44), truth.handDirection));
        thumb.push_back(std::fabs(appTest::floatAt(bytes, 48) - truth.thumbOsc));
    }
    testing::internal::GetCapturedStdout();

    // The arm is taken at the first frame and held back for the re-acquisition delay of
    // 1.1 s, on which frame 33 lands: the single-precision clock may tip it either way.
    EXPECT_GE(firstHeld, 33);
    EXPECT_LE(firstHeld, 34);
    EXPECT_GT(sent, 350);
    EXPECT_EQ(heldWhileOff, 60);
    const struct {
        const char* name;
        const std::vector<double>& errors;
        double median, p90;
    } limits[] = {{"upper arm", upper, 5, 12}, {"forearm", forearm, 8, 15}, {"hand", hand, 15, 35}, {"thumb", thumb, 5, 40}};
    for (const auto& m : limits) {
        const double median = percentile(m.errors, 0.5), p90 = percentile(m.errors, 0.9);
        std::printf("%-9s error median %6.2f  p90 %6.2f  max %6.2f  (%zu frames)\n", m.name, median, p90,
                    percentile(m.errors, 1), m.errors.size());
        EXPECT_LE(median, m.median) << m.name;
        EXPECT_LE(p90, m.p90) << m.name;
    }
}

// The tilt step of updateCapture starts from the Kinect's target tilt and its angle goes to
// the Kinect's motor. An initialised Kinect object keeps the angle asked of it, device or
// not. A frame without a person leaves the tracker's personTopY and lastFoundTime as set
// here: an arm accepted a second ago, the person's top at 0.10 (above "kinectTopPt" 0.15)
// or at 0.50 (below "kinectBotPt" 0.45). A step is a tenth of the range -30 to 30.
TEST_F(updateCaptureTest, TiltStepStartsFromTheKinectsTargetAndTurnsItsMotor) {
    ofSetElapsedTimeOverride(100);
    setupApp();
    liveInput& input = app->input;
    if (!input.kinect.init(false, false, false)) GTEST_SKIP() << "no USB access here: the driver context cannot be made";
    const cv::Mat black = cv::Mat::zeros(480, 640, CV_8UC1);
    input.depthImage.allocate(640, 480);
    ofxCvGrayscaleImage current;
    current.allocate(640, 480);

    struct Case {
        const char* name;
        float target, personTop, angle;
    } cases[] = {
        {"top too high: a step up from -12", -12, 0.10f, -6},
        {"top too low: a step down from 12", 12, 0.50f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        input.kinect.setCameraTiltAngle(c.target);
        input.nextTiltTime = 0;
        strivex& tracker = app->tracker;
        tracker.lastFoundTime = 99;
        tracker.lastPersonSeenTime = 100;
        tracker.personTopY = c.personTop;
        input.depthImage.setFromPixels(black.data, 640, 480);
        current = input.depthImage;
        boundsMaskMaker::make(current, input.boundsImage);
        testing::internal::CaptureStdout();
        app->updateCapture(input, tracker, app->handTrack, false);
        testing::internal::GetCapturedStdout();
        ASSERT_EQ(tracker.reason, " REASON: No person in range ");
        EXPECT_NEAR(input.kinect.getTargetCameraTiltAngle(), c.angle, 1e-4f);
        EXPECT_FLOAT_EQ(input.nextTiltTime, 103);
    }
}

// With bMirror the tracker works on mirrored copies of the capture input's depth and bounds
// images, which stay as they were: a person reaching to the right in the picture is tracked
// reaching left. Once the arm is held, the hand step gets a fresh mirrored copy of the depth
// image, with the white pixels that the tracker's filter blacked out in its own.
TEST_F(updateCaptureTest, MirroredCallTracksMirroredCopiesAndLeavesTheInputAlone) {
    ofSetElapsedTimeOverride(10);
    setupApp();
    element(app->gui, "bFilterWhitePixels")->setValue(1, 0);
    cv::Mat scene = scenes::sceneRenderer::renderDepth(scenes::sceneSequence().scene(0));
    scene(cv::Rect(10, 10, 3, 3)).setTo(255);
    cv::Mat picture;
    cv::flip(scene, picture, 1);

    liveInput& input = app->input;
    input.depthImage.allocate(640, 480);
    ofxCvGrayscaleImage current;
    current.allocate(640, 480);
    const strivex& tracker = app->tracker;
    bool held = false;
    for (int i = 0; i < 60 && !held; i++) {
        const float now = 10 + i / 30.0f;
        ofSetElapsedTimeOverride(now);
        input.depthImage.setFromPixels(picture.data, 640, 480);
        current = input.depthImage;
        boundsMaskMaker::make(current, input.boundsImage);
        const cv::Mat bounds = input.boundsImage.getCvMat().clone();

        testing::internal::CaptureStdout();
        app->updateCapture(input, app->tracker, app->handTrack, true);
        testing::internal::GetCapturedStdout();

        ASSERT_TRUE(tracker.bFound) << "frame " << i << ": " << tracker.reason;
        held = now - tracker.foundSinceTime > tracker.reacquireDelay;
        EXPECT_EQ(cv::countNonZero(input.depthImage.getCvMat() != picture), 0) << "frame " << i;
        EXPECT_EQ(cv::countNonZero(input.boundsImage.getCvMat() != bounds), 0) << "frame " << i;
        // The mirrored bounds, thresholded by the tracker at "blur_bounds_thresh".
        cv::Mat mirroredBounds;
        cv::flip(bounds, mirroredBounds, 1);
        const cv::Mat thresholded = mirroredBounds > app->gui.getValueI("blur_bounds_thresh");
        EXPECT_EQ(cv::countNonZero(input.mirroredBoundsImage.getCvMat() != thresholded), 0) << "frame " << i;
        cv::Mat filtered = scene.clone();
        filtered.setTo(0, scene == 255);
        EXPECT_EQ(cv::countNonZero(tracker.depthCopy.getCvMat() != filtered), 0) << "frame " << i;
        // Refilled for the hand step once the arm is held; as the tracker left it before.
        EXPECT_EQ(cv::countNonZero(input.mirroredDepthImage.getCvMat() != (held ? scene : filtered)), 0)
            << "frame " << i;
    }
    ASSERT_TRUE(held);

    // The hand step's mask is the one the hand tracker makes of the scene as the tracker saw
    // it, not of the picture as it came.
    auto handMaskOf = [&](const cv::Mat& depth8) {
        ofxCvGrayscaleImage image;
        image.setFromPixels(depth8.data, 640, 480);
        handTracker hand;
        armModel model;
        testing::internal::CaptureStdout();
        hand.updateAlt2(image, model, tracker.handRect.getCenter(), tracker.handRect.width,
                        app->gui.getValueI("backHandCuttof"), float(app->gui.getValueI("thumbAngleThresh2")),
                        float(app->gui.getValueI("thumbAngleThresh2Inner")), app->gui.getValueI("handNumPts"),
                        app->gui.getValueF("avgThumbLen"));
        testing::internal::GetCapturedStdout();
        return hand.handMask.getCvMat().clone();
    };
    const cv::Mat expected = handMaskOf(scene);
    const cv::Mat unmirrored = handMaskOf(picture);
    ASSERT_GT(cv::countNonZero(expected), 100);
    ASSERT_GT(cv::countNonZero(expected != unmirrored), 100);
    EXPECT_EQ(cv::countNonZero(app->handTrack.handMask.getCvMat() != expected), 0);
}

}  // namespace
