// The capture input on movies: the body mask of mode 4, flips, the speed keys, which
// updates hand a frame over, and the failures of a movie that cannot be used.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "inputTestSupport.h"
#include "liveInput.h"
#include "ofLog.h"

using namespace inputTest;

namespace {

// A little more than one frame of the test movies, whose frames are 1/30 s apart (about 0.0343 s
// against 0.0333 s), so that one advance carries the player past the next frame boundary even with
// float rounding.
const float frameStep = 1.0f / 30 + 0.001f;

// Each case runs against a frozen clock. SetUp pins the elapsed time at `now`, and only `advance`
// moves it, so whether the player has a new frame depends on the steps the case takes and not on
// how fast the machine is.
class LiveInputMovie : public ::testing::Test {
protected:
    void SetUp() override {
        // At warning level, errors and warnings still reach stderr, which the failure cases
        // capture and count.
        ofSetLogLevel(OF_LOG_WARNING);
        ofSetElapsedTimeOverride(now);
    }
    // The override is cleared so that later cases in the same process see the real clock again.
    void TearDown() override { ofClearElapsedTimeOverride(); }

    // Writes the frames as a movie into the temporary data folder and returns only the file name,
    // because `setupVideo` is always given the bare name here.
    std::string movie(const std::string& name, const std::vector<cv::Mat>& frames) {
        writeMovie(data.file(name), frames);
        return name;
    }
    // The only way time passes in these cases: the override moves by exactly `seconds`.
    void advance(float seconds) {
        now += seconds;
        ofSetElapsedTimeOverride(now);
    }

    TempDataFolder data{"movie"};
    float now = 10;
};

}  // namespace

// The mask comes from each case's own one-frame movie in the bounds mode. The bounds image is an
// eighth of the frame (640x480 gives 80x60). The working copy `currentImage` is two-level, while
// `depthImage` keeps the frame's grey levels.
TEST_F(LiveInputMovie, ModeFourMaskFromTheFrame) {
    struct Case {
        const char* name;
        cv::Mat frame;
        std::function<void(liveInput&)> check;
    };
    const std::vector<Case> cases = {
        {"nothing in range", greyFrame(640, 480, 0),
         [](liveInput& in) {
             EXPECT_EQ(cv::countNonZero(view(in.boundsImage)), 0);
             EXPECT_EQ(cv::countNonZero(view(in.currentImage)), 0);
         }},
        {"only the last ten columns", withRect(greyFrame(640, 480), cv::Rect(630, 0, 10, 480), 255),
         [](liveInput& in) {
             // Columns 630 to 639 are white but leave the mask empty: the mask is made from the
             // first 630 columns only. The working copy still holds those columns, and column 629
             // is black.
             EXPECT_EQ(cv::countNonZero(view(in.boundsImage)), 0);
             EXPECT_EQ(at(in.depthImage, 635, 100), 255);
             EXPECT_EQ(at(in.currentImage, 635, 100), 255);
             EXPECT_EQ(at(in.currentImage, 629, 100), 0);
         }},
        {"grey 3 is background, grey 4 is body", withRect(greyFrame(640, 480, 3), cv::Rect(320, 0, 320, 480), 4),
         [](liveInput& in) {
             // The depth image keeps its grey levels; only the working copy is two-level.
             EXPECT_EQ(at(in.depthImage, 100, 100), 3);
             EXPECT_EQ(at(in.depthImage, 500, 100), 4);
             EXPECT_EQ(at(in.currentImage, 100, 100), 0);
             EXPECT_EQ(at(in.currentImage, 500, 100), 255);
             // At an eighth of the size, bounds x 10 covers frame x 80 (grey 3, background) and
             // bounds x 70 covers frame x 560 (grey 4, body). The split between background and
             // body falls between grey 3 and grey 4.
             EXPECT_EQ(at(in.boundsImage, 10, 30), 0);
             EXPECT_EQ(at(in.boundsImage, 70, 30), 255);
         }},
    };
    // The counter gives each case a file of its own (mask0.mov, mask1.mov, ...), so a case never
    // reads the movie of another.
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh input per case, so each one starts from its movie's first frame and an empty
        // state.
        liveInput in;
        in.setupVideo(movie("mask" + std::to_string(index++) + ".mov", {c.frame}), LIVE_INPUT_BOUNDS);
        // The first update after setup hands over the first frame even though the clock has not
        // moved.
        ASSERT_TRUE(in.update(false, false, false));
        ASSERT_EQ(in.boundsImage.getWidth(), 80);
        ASSERT_EQ(in.boundsImage.getHeight(), 60);
        c.check(in);
    }
}

// At 320x240 the mask is 40x30, again an eighth. The working copy's region of interest is the
// whole frame, so no columns are cut off at this size.
TEST_F(LiveInputMovie, SmallMovieGivesAnEighthSizeMaskOverTheWholeFrame) {
    liveInput in;
    in.setupVideo(movie("small.mov", {greyFrame(320, 240, 200)}), LIVE_INPUT_BOUNDS);
    EXPECT_EQ(in.width, 320);
    EXPECT_EQ(in.height, 240);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(in.depthImage.getWidth(), 320);
    EXPECT_EQ(in.boundsImage.getWidth(), 40);
    EXPECT_EQ(in.boundsImage.getHeight(), 30);
    // The 630-column crop is clamped to the frame: all of it is body.
    EXPECT_EQ(cv::countNonZero(view(in.boundsImage) != 255), 0);
    EXPECT_TRUE(in.currentImage.getROI() == ofRectangle(0, 0, 320, 240));
}

TEST_F(LiveInputMovie, FlipsMoveTheFrameAndTheMask) {
    // A body block in the top-left quadrant of the movie.
    const std::string name = movie("block.mov", {withRect(greyFrame(640, 480), cv::Rect(0, 0, 160, 120), 200)});
    struct Quadrant {
        int depthX, depthY, boundsX, boundsY;
    };
    // Sample points are the centre of each quadrant's 160x120 block. The frame point (80, 60) maps
    // to bounds (10, 7) by integer division by 8, and (560, 420) maps to (70, 52), since 420/8 =
    // 52.5 is cut down.
    const Quadrant topLeft{80, 60, 10, 7}, topRight{560, 60, 70, 7}, bottomLeft{80, 420, 10, 52},
        bottomRight{560, 420, 70, 52};
    const Quadrant all[] = {topLeft, topRight, bottomLeft, bottomRight};
    struct Case {
        bool horizontal, vertical;
        int expected;  // index into all
    } cases[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 3}};

    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "horizontal " << c.horizontal << " vertical " << c.vertical);
        liveInput in;
        // The same file is set up afresh for every flip pair, so each case sees the first frame.
        in.setupVideo(name, LIVE_INPUT_BOUNDS);
        ASSERT_TRUE(in.update(c.horizontal, c.vertical, false));
        for (int q = 0; q < 4; q++) {
            const Quadrant& p = all[q];
            if (q == c.expected) {
                EXPECT_EQ(at(in.depthImage, p.depthX, p.depthY), 200) << "quadrant " << q;
                // The mask is only required to be above 200 here, where the block sits; everywhere
                // else it must be exactly 0.
                EXPECT_GT(at(in.boundsImage, p.boundsX, p.boundsY), 200) << "quadrant " << q;
            } else {
                EXPECT_EQ(at(in.depthImage, p.depthX, p.depthY), 0) << "quadrant " << q;
                EXPECT_EQ(at(in.boundsImage, p.boundsX, p.boundsY), 0) << "quadrant " << q;
            }
        }
    }
}

// Shows which held speed key wins. 'p' sets 0.001, 'g' sets 1 and 'l' sets 0.1. With several keys
// held, 'p' beats both of the others and 'g' beats 'l', whatever order they are listed in. No key,
// or a key that is not a speed key such as 'x', leaves the speed alone.
TEST_F(LiveInputMovie, SpeedKeysInTheirOrder) {
    liveInput in;
    in.setupVideo(movie("keys.mov", {greyFrame(64, 48, 50), greyFrame(64, 48, 60)}), LIVE_INPUT_BOUNDS);
    struct Case {
        std::vector<unsigned char> keys;
        float speed;
    };
    const std::vector<Case> cases = {
        {{}, 0.5f},          {{'x'}, 0.5f},      {{'p'}, 0.001f},      {{'g'}, 1.0f},
        {{'l'}, 0.1f},       {{'p', 'g'}, 0.001f}, {{'g', 'l'}, 1.0f}, {{'l', 'p'}, 0.001f},
        {{'p', 'g', 'l'}, 0.001f},
    };
    for (const Case& c : cases) {
        // The speed goes back to 0.5 before each case, so a case that changes nothing reads 0.5
        // rather than the last case's speed.
        in.player.setSpeed(0.5f);
        // The keys stay held only for this loop pass; the guard lets go of them when it goes out
        // of scope.
        HeldKeys held(c.keys);
        in.update(false, false, false);
        EXPECT_FLOAT_EQ(in.player.getSpeed(), c.speed) << "keys held: " << c.keys.size();
    }

    // Letting go keeps the speed until another speed key is held.
    HeldKeys slow{'p'};
    // The update while 'p' is held sets 0.001. The update after the release still reads 0.001, and
    // holding 'l' then moves the speed to 0.1.
    in.update(false, false, false);
    slow.release();
    in.update(false, false, false);
    EXPECT_FLOAT_EQ(in.player.getSpeed(), 0.001f);
    HeldKeys tenth{'l'};
    in.update(false, false, false);
    EXPECT_FLOAT_EQ(in.player.getSpeed(), 0.1f);
}

// `update` reports a frame only when the player has a new one, or on every call while the speed is
// below 0.1. The clock is stepped by hand to tell the two apart.
TEST_F(LiveInputMovie, FramesAreTakenWhenNewOrWhileSlowedBelowATenth) {
    liveInput in;
    in.setupVideo(movie("four.mov", {greyFrame(64, 48, 20), greyFrame(64, 48, 40), greyFrame(64, 48, 60),
                                     greyFrame(64, 48, 80)}),
                  LIVE_INPUT_BOUNDS);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(at(in.depthImage, 5, 5), 20);
    // With the clock frozen the player has no new frame, so this update hands nothing over.
    EXPECT_FALSE(in.update(false, false, false)) << "no time passed, no new frame";
    advance(frameStep);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(at(in.depthImage, 5, 5), 40);

    {
        // Slowed right down: the current frame again on every call.
        HeldKeys slow{'p'};
        // The depth image is blanked first, so reading 40 afterwards proves that the frame was
        // copied in again rather than left in place.
        in.depthImage.set(0);
        EXPECT_TRUE(in.update(false, false, false));
        EXPECT_EQ(at(in.depthImage, 5, 5), 40);
        EXPECT_TRUE(in.update(false, false, false));
    }
    {
        // A tenth is not below a tenth: only new frames.
        HeldKeys tenth{'l'};
        // At exactly 0.1 the rule for new frames only applies, so an unmoved clock gives nothing.
        EXPECT_FALSE(in.update(false, false, false));
        advance(0.2f);  // 0.6 of a frame at a tenth of the speed
        EXPECT_FALSE(in.update(false, false, false));
        // After 0.4 s at a tenth of the speed, 0.04 s of movie has played. That is 1.2 frames, so
        // the third frame (grey 60) arrives.
        advance(0.2f);
        ASSERT_TRUE(in.update(false, false, false));
        EXPECT_EQ(at(in.depthImage, 5, 5), 60);
    }
    // Back at normal speed, the first update still has no new frame; one frame step later the
    // fourth frame (grey 80) arrives.
    HeldKeys normal{'g'};
    EXPECT_FALSE(in.update(false, false, false));
    advance(frameStep);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(at(in.depthImage, 5, 5), 80);
}

// A missing file and a text file named .mov both have to fail in the same way. There is exactly
// one error line naming the file, no frame from any of five updates, a width of 0 and no images
// allocated.
TEST_F(LiveInputMovie, AMovieThatCannotBeUsedGivesOneErrorAndNoFrames) {
    {
        // The inner braces close the stream, so the junk file is complete on disk before setup
        // tries to open it.
        std::ofstream junk(data.file("junk.mov"));
        junk << "this is not a movie\n";
    }
    for (const char* name : {"missing.mov", "junk.mov"}) {
        SCOPED_TRACE(name);
        liveInput in;
        ::testing::internal::CaptureStderr();
        in.setupVideo(name, LIVE_INPUT_BOUNDS);
        bool anyFrame = false;
        for (int i = 0; i < 5; i++) {
            // 'p' keeps the speed below a tenth, so a movie that had loaded would hand over a
            // frame on every call. No frame therefore means nothing was loaded.
            HeldKeys slow{'p'};  // would force a frame out of a loaded movie
            anyFrame = anyFrame || in.update(false, false, false);
            advance(frameStep);
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(anyFrame);
        // Either spelling of the error tag is counted, and the two together must come to one line
        // across setup and five updates.
        EXPECT_EQ(linesContaining(log, "[error]") + linesContaining(log, "[ERROR]"), 1) << log;
        EXPECT_NE(log.find(name), std::string::npos) << log;
        EXPECT_EQ(in.width, 0);
        EXPECT_FALSE(in.depthImage.isAllocated());
        EXPECT_FALSE(in.boundsImage.isAllocated());
    }
}

// Swaps a movie of another size straight into the player, after setup sized the images for the
// first one. The images are not resized, so the new frames must be refused. This is checked in
// both directions, big to small and small to big.
TEST_F(LiveInputMovie, AFrameOfAnotherSizeIsNotCopied) {
    const std::string big = movie("big.mov", {greyFrame(640, 480, 90)});
    const std::string small = movie("small.mov", {greyFrame(320, 240, 30)});
    struct Case {
        std::string first, second;
    } cases[] = {{big, small}, {small, big}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.first + " then " + c.second);
        liveInput in;
        in.setupVideo(c.first, LIVE_INPUT_BOUNDS);
        ASSERT_TRUE(in.update(false, false, false));
        const int before = at(in.depthImage, 10, 10);

        // Loading through the player skips `setupVideo`, so the images keep their first size.
        ASSERT_TRUE(in.player.loadMovie(c.second));
        in.player.play();
        ::testing::internal::CaptureStderr();
        bool anyFrame = false;
        // 'p' would force a frame out of every one of the four updates, yet none is accepted and
        // the mismatch is reported once, not once per update.
        for (int i = 0; i < 4; i++) {
            HeldKeys slow{'p'};
            anyFrame = anyFrame || in.update(false, false, false);
        }
        const std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(anyFrame);
        EXPECT_EQ(linesContaining(log, "does not fit"), 1) << log;
        // The refused frames leave the depth image holding the first movie's pixel.
        EXPECT_EQ(at(in.depthImage, 10, 10), before);
    }
}

// Each mode allocates a different set of images. The four frame-sized images exist in every mode;
// the background and working copy exist in every mode but the bare one; the bounds image exists
// only in the bounds mode; the running average is never allocated for a movie.
TEST_F(LiveInputMovie, WorkingImagesFollowTheMode) {
    const std::string name = movie("modes.mov", {greyFrame(64, 48, 100)});
    struct Case {
        liveInputMode mode;
        bool working, bounds;
    } cases[] = {{LIVE_INPUT_BAND_CHANGE, true, false},
                 {LIVE_INPUT_BACKGROUND_DIFF, true, false},
                 {LIVE_INPUT_PLAIN, true, false},
                 {LIVE_INPUT_BARE, false, false},
                 {LIVE_INPUT_BOUNDS, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.mode));
        liveInput in;
        in.setupVideo(name, c.mode);
        for (ofxCvImage* image : std::vector<ofxCvImage*>{&in.colorImage, &in.diffImage, &in.newDepthImage, &in.depthImage})
            EXPECT_EQ(image->getWidth(), 64);
        EXPECT_EQ(in.backgroundImage.isAllocated(), c.working);
        EXPECT_EQ(in.currentImage.isAllocated(), c.working);
        EXPECT_EQ(in.boundsImage.isAllocated(), c.bounds);
        EXPECT_FALSE(in.depthAverageImage.isAllocated()) << "the running background is the Kinect's";
        ASSERT_TRUE(in.update(false, false, false));
        // Every mode works from a copy of the frame.
        EXPECT_EQ(at(in.currentImage, 3, 3), c.mode == LIVE_INPUT_BOUNDS ? 255 : 100);
    }
}

// With the background fixed at 100, mode 0 keeps any pixel that differs by 18 or more. Grey 118
// and grey 80 are kept, while grey 117 and grey 110 are dropped. Mode 1 keeps only pixels brighter
// than the background, mode 2 only darker ones, and mode 7 keeps neither case shown.
TEST_F(LiveInputMovie, BackgroundDifferenceOfAMovie) {
    struct Case {
        int frameGrey, bgDiffMode, expected;
    } cases[] = {
        {130, 0, 255}, {80, 0, 255}, {110, 0, 0}, {117, 0, 0}, {118, 0, 255},
        {130, 1, 255}, {80, 1, 0},   {130, 2, 0}, {80, 2, 255}, {130, 7, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "grey " << c.frameGrey << " mode " << c.bgDiffMode);
        liveInput in;
        in.setupVideo(movie("bg" + std::to_string(c.frameGrey) + ".mov", {greyFrame(64, 48, c.frameGrey)}),
                      LIVE_INPUT_BACKGROUND_DIFF);
        // Both the mode and the background are set after setup, because setup allocates the
        // images; setting them earlier could leave the later values in place of these.
        in.bgDiffMode = c.bgDiffMode;
        in.backgroundImage.set(100);
        ASSERT_TRUE(in.update(false, false, false));
        EXPECT_EQ(at(in.diffImage, 10, 10), c.expected);
        EXPECT_EQ(at(in.backgroundImage, 10, 10), 100) << "the background is never learnt";
    }
}

// In the band change mode the difference is taken against the previous frame, and the background
// then becomes the current frame. The first frame gives |40 − 0| = 40 against the empty
// background, and the second gives |100 − 40| = 60.
TEST_F(LiveInputMovie, BandChangeOfAMovieIsTheChangeSinceTheLastFrame) {
    liveInput in;
    in.setupVideo(movie("change.mov", {greyFrame(64, 48, 40), greyFrame(64, 48, 100)}), LIVE_INPUT_BAND_CHANGE);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(at(in.diffImage, 10, 10), 40);
    EXPECT_EQ(at(in.backgroundImage, 10, 10), 40);
    advance(frameStep);
    ASSERT_TRUE(in.update(false, false, false));
    EXPECT_EQ(at(in.diffImage, 10, 10), 60);
    EXPECT_EQ(at(in.backgroundImage, 10, 10), 100);
}
