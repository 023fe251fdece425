// The Kinect through the real driver interface, replaying depth recordings that each test
// writes, with the stand-in driver library loaded in place of the real one.
// The stand-in replays one recording per process and never rewinds, so each case must run
// in a process of its own (ctest runs every case on its own).
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "ofLog.h"
#include "ofxKinect.h"

namespace fs = std::filesystem;

namespace {
const int W = 640;
const int H = 480;
const uint16_t noReading = 2047;

uint16_t rawForCentimeters(double cm) {
    return static_cast<uint16_t>(std::lround((100.0 / cm - 3.3309495161) / -0.0030711016));
}

using Frame = std::vector<uint16_t>;

Frame uniformFrame(uint16_t raw) { return Frame(size_t(W) * H, raw); }

// A recording folder in the replay format: INDEX.txt naming one depth file per frame,
// "d-<seconds>-<timestamp>.pgm", each a one-line header and little-endian raw values.
class Recording {
public:
    explicit Recording(const std::string& tag) {
        std::string pattern = (fs::temp_directory_path() / ("kinect-" + tag + "-XXXXXX")).string();
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        folder = mkdtemp(name.data());
    }
    ~Recording() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    // The stand-in library scans each file with strchr, which AddressSanitizer's strict
    // string checks follow to the first zero byte: the last pixel of every frame is
    // written as raw 0 so that the scan ends inside the file. No test reads that pixel.
    void write(std::vector<Frame> frames, double secondsApart) {
        std::ofstream index(folder / "INDEX.txt");
        for (size_t i = 0; i < frames.size(); ++i) {
            frames[i].back() = 0;
            char file[64];
            std::snprintf(file, sizeof file, "d-%f-%u.pgm", 100.0 + i * secondsApart, unsigned(1000 + i));
            files.push_back(file);
            index << file << "\n";
            std::ofstream out(folder / file, std::ios::binary);
            out << "P5 640 480 65535\n";
            for (uint16_t v : frames[i]) {
                const char bytes[2] = {char(v & 0xff), char(v >> 8)};
                out.write(bytes, 2);
            }
        }
    }
    fs::path folder;
    std::vector<std::string> files;  // the depth files, in the order of INDEX.txt
};

double processCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

// Calls update() until a new frame comes or the time runs out.
bool waitForFrame(ofxKinect& kinect, double seconds = 5.0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        kinect.update();
        if (kinect.isFrameNew()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

bool waitUntil(const std::function<bool()>& condition, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

bool standInLoaded() { return dlsym(RTLD_DEFAULT, "sleep_highres") != nullptr; }

class KinectReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(standInLoaded())
            << "the stand-in driver is not loaded: run with LD_LIBRARY_PATH naming its folder (ctest does)";
        static bool replayed = false;
        if (replayed) GTEST_SKIP() << "the stand-in replays one recording per process: run this case on its own";
        replayed = true;
        ofSetLogLevel(OF_LOG_ERROR);
        savedNear = ofxKinectCalibration::getNearClipping();
        savedFar = ofxKinectCalibration::getFarClipping();
    }
    void TearDown() override { ofxKinectCalibration::setClippingInCentimeters(savedNear, savedFar); }

    // Writes the recording and points the stand-in at it; it reads the variable on the
    // first event wait, which comes after open().
    void record(const std::vector<Frame>& frames, double secondsApart) {
        recording.write(frames, secondsApart);
        setenv("FAKENECT_PATH", recording.folder.c_str(), 1);
    }
    void openKinect(ofxKinect& kinect) {
        ASSERT_TRUE(kinect.init(true, false, false));
        ASSERT_EQ(ofxKinect::numTotalDevices(), 1);
        ASSERT_TRUE(kinect.open(0));
    }

    Recording recording{"replay"};
    float savedNear = 0, savedFar = 0;
};

// Bands of known distance across the image, upper and lower halves swapped, so both the
// grey levels and the row packing show.
Frame bandFrame() {
    const uint16_t bands[] = {rawForCentimeters(60), rawForCentimeters(100), rawForCentimeters(130),
                              rawForCentimeters(170), rawForCentimeters(200), noReading, 0, 1500};
    const int bandCount = 8;
    Frame frame(size_t(W) * H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            int band = x / (W / bandCount);
            if (y >= H / 2) band = bandCount - 1 - band;
            frame[size_t(y) * W + x] = bands[band];
        }
    }
    return frame;
}

int greyAt(ofxKinect& kinect, int x, int y) { return kinect.getDepthPixels()[size_t(y) * W + x]; }
}  // namespace

// Only the newest frame is handed over, so the frames are spaced far enough apart that a
// test on a loaded machine still sees each of them.
const double secondsBetweenCheckedFrames = 0.5;

TEST_F(KinectReplay, FramesArriveConvertedWithTheCurrentClipping) {
    record({bandFrame(), bandFrame(), bandFrame()}, secondsBetweenCheckedFrames);
    EXPECT_EQ(ofxKinect::numTotalDevices(), 0);  // no driver context yet
    ofxKinect kinect;
    openKinect(kinect);
    EXPECT_TRUE(kinect.isConnected());
    EXPECT_EQ(kinect.getWidth(), 640);
    EXPECT_EQ(kinect.getHeight(), 480);

    // Expected grey per band (60, 100, 130, 170, 200 cm, no reading, raw 0 = 30 cm, raw
    // 1500 past the fit's pole), for each range; the next converted frame uses the range
    // set before it.
    struct Step {
        float nearCm, farCm;
        int grey[8];
    };
    const Step steps[] = {
        {80, 180, {255, 204, 128, 26, 0, 0, 255, 0}},
        {50, 150, {230, 128, 51, 0, 0, 0, 255, 0}},
        {120, 120, {255, 255, 0, 0, 0, 0, 255, 0}},  // empty range: all or nothing
    };
    const int bandWidth = W / 8;
    for (const Step& step : steps) {
        ofxKinectCalibration::setClippingInCentimeters(step.nearCm, step.farCm);
        ASSERT_TRUE(waitForFrame(kinect)) << "no frame for " << step.nearCm << ".." << step.farCm;
        for (int band = 0; band < 8; ++band) {
            int x = band * bandWidth + bandWidth / 2;
            SCOPED_TRACE(::testing::Message() << step.nearCm << ".." << step.farCm << " band " << band);
            EXPECT_NEAR(greyAt(kinect, x, 10), step.grey[band], 2);
            EXPECT_NEAR(greyAt(kinect, x, H - 10), step.grey[7 - band], 2);
            // Band edges land on their columns in every row.
            EXPECT_EQ(greyAt(kinect, band * bandWidth, H / 2 - 1), greyAt(kinect, x, 10));
            EXPECT_EQ(greyAt(kinect, band * bandWidth + bandWidth - 1, H / 2), greyAt(kinect, x, H - 10));
        }
    }
}

// Every frame of the recording is reported new exactly once, and the last stays current.
TEST_F(KinectReplay, EachFrameIsNewOnce) {
    const int frameCount = 5;
    std::vector<Frame> frames;
    for (int i = 0; i < frameCount; ++i) frames.push_back(uniformFrame(rawForCentimeters(90 + 10 * i)));
    record(frames, secondsBetweenCheckedFrames);
    ofxKinectCalibration::setClippingInCentimeters(80, 180);
    ofxKinect kinect;
    openKinect(kinect);

    std::vector<int> seen;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < end && seen.size() < size_t(frameCount) + 1) {
        kinect.update();
        if (kinect.isFrameNew()) {
            seen.push_back(greyAt(kinect, 320, 240));
            EXPECT_FALSE(kinect.isFrameNew()) << "reported twice";
        }
        if (!kinect.isConnected() && seen.size() == size_t(frameCount)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_EQ(seen.size(), size_t(frameCount));
    for (int i = 0; i < frameCount; ++i) {
        EXPECT_NEAR(seen[i], std::lround(255.0 * (180 - (90 + 10 * i)) / 100.0), 2) << "frame " << i;
    }
    kinect.update();
    EXPECT_FALSE(kinect.isFrameNew());
    EXPECT_EQ(greyAt(kinect, 320, 240), seen.back());
}

// At the end of a replay the driver answers every wait with -1 at once: the stream must
// stop with one error line, not spin a core, and the object must still close cleanly.
TEST_F(KinectReplay, EndOfRecordingStopsTheStreamWithoutSpinning) {
    record({uniformFrame(rawForCentimeters(100)), uniformFrame(rawForCentimeters(120))}, 0.05);
    ofxKinectCalibration::setClippingInCentimeters(80, 180);
    auto kinect = std::make_unique<ofxKinect>();
    openKinect(*kinect);
    ASSERT_TRUE(waitForFrame(*kinect));
    ASSERT_TRUE(waitUntil([&] { return !kinect->isConnected(); }, 5.0)) << "the stream did not stop at the end";

    double cpuBefore = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    double cpuUsed = processCpuSeconds() - cpuBefore;
    EXPECT_LT(cpuUsed, 0.1) << "something keeps running after the recording ended";

    ::testing::internal::CaptureStderr();
    kinect->update();
    kinect->update();
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("ended"), std::string::npos) << log;
    EXPECT_EQ(log.find("ended"), log.rfind("ended")) << "reported more than once: " << log;

    // The last frame stays readable; the target angle is still kept and clamped.
    EXPECT_NEAR(greyAt(*kinect, 0, 0), std::lround(255.0 * 60 / 100), 2);
    kinect->setCameraTiltAngle(-40);
    EXPECT_EQ(kinect->getTargetCameraTiltAngle(), -30);

    auto start = std::chrono::steady_clock::now();
    kinect.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Destroying a Kinect mid-stream stops and joins its capture thread promptly, while other
// frames are still due; tilt requests reach the capture thread meanwhile.
TEST_F(KinectReplay, DestructionMidStreamJoinsPromptly) {
    std::vector<Frame> frames(40, uniformFrame(rawForCentimeters(100)));
    record(frames, 0.1);
    auto kinect = std::make_unique<ofxKinect>();
    openKinect(*kinect);
    ASSERT_TRUE(waitForFrame(*kinect));
    const struct {
        float requested, target;
    } tilts[] = {{12, 12}, {31, 30}, {-45, -30}, {0, 0}};
    for (const auto& t : tilts) {
        kinect->setCameraTiltAngle(t.requested);
        EXPECT_EQ(kinect->getTargetCameraTiltAngle(), t.target);
    }
    ASSERT_TRUE(waitForFrame(*kinect));
    EXPECT_TRUE(kinect->isConnected());

    auto start = std::chrono::steady_clock::now();
    kinect.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(800));
}

// A second object joins the shared driver context; destroying one (never opened, as the
// start-up count does) leaves the other's open stream untouched.
TEST_F(KinectReplay, CountingObjectLeavesTheOpenDeviceAlone) {
    std::vector<Frame> frames(20, uniformFrame(rawForCentimeters(100)));
    record(frames, 0.08);
    ofxKinectCalibration::setClippingInCentimeters(80, 180);
    auto counter = std::make_unique<ofxKinect>();
    ASSERT_TRUE(counter->init(true, false, false));
    ASSERT_EQ(ofxKinect::numTotalDevices(), 1);
    ofxKinect kinect;
    openKinect(kinect);
    ASSERT_TRUE(waitForFrame(kinect));
    counter.reset();
    EXPECT_EQ(ofxKinect::numTotalDevices(), 1);
    ASSERT_TRUE(waitForFrame(kinect));
    EXPECT_NEAR(greyAt(kinect, 100, 100), 204, 2);
    EXPECT_TRUE(kinect.isConnected());
}

// A depth file cut short (an interrupted copy) would have the capture thread copy a whole
// frame out of the smaller buffer the stand-in reads the file into: open() refuses such a
// recording before the device opens, with one error line that names the file.
TEST_F(KinectReplay, RecordingWithAShortDepthFileIsRefused) {
    record(std::vector<Frame>(3, uniformFrame(rawForCentimeters(100))), secondsBetweenCheckedFrames);
    const std::string header = "P5 640 480 65535\n";
    fs::resize_file(recording.folder / recording.files[1], header.size() + W * H * 2 - 1);
    ofxKinect kinect;
    ASSERT_TRUE(kinect.init(true, false, false));
    ASSERT_EQ(ofxKinect::numTotalDevices(), 1);

    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(kinect.open(0));
    std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(recording.files[1]), std::string::npos) << log;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
    EXPECT_FALSE(kinect.isConnected());
    EXPECT_FALSE(waitForFrame(kinect, 1.0));
}

// The stand-in waits out the gap between two recorded timestamps inside its event call,
// where no stop request reaches the capture thread. Destroying the Kinect then, as the
// program's end does after Esc, must not wait for the gap; the process then ends (the case
// returns) with the thread still inside that wait.
TEST_F(KinectReplay, DestructionDuringALongGapReturnsPromptly) {
    record({uniformFrame(rawForCentimeters(100)), uniformFrame(rawForCentimeters(120))}, 60.0);
    auto kinect = std::make_unique<ofxKinect>();
    openKinect(*kinect);
    ASSERT_TRUE(waitForFrame(*kinect));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // now inside the 60 s wait
    EXPECT_TRUE(kinect->isConnected());

    auto start = std::chrono::steady_clock::now();
    kinect.reset();
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 2.0);
    // The driver context stays for the thread left inside it.
    EXPECT_EQ(ofxKinect::numTotalDevices(), 1);
}
