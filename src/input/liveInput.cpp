/*
 * Takes frames from a Kinect's depth stream, a movie or a camera, checks that they match the size
 * fixed at setup, mirrors them and leaves them as the grey depthImage; update then optionally
 * warps it into currentImage, records it and runs the mode's processing. A setup call must come
 * first: it sets sourceType, width and height and allocates the working images, and until then
 * update returns false. backgroundImage, currentImage and diffImage carry state from frame to
 * frame in the change and background modes, and depthAverageImage accumulates the Kinect
 * background.
 */
#include "liveInput.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "boundsMaskMaker.h"
#include "ofAppRunner.h"
#include "ofLog.h"
#include "ofMath.h"
#include "ofUtils.h"

namespace {
const int sourceCamera = 0;
const int sourceMovie = 1;
const int sourceKinect = 2;
}  // namespace

// The band limits are exclusive, so values 21 to 199 pass; a rowMax of 60000 exceeds any row,
// leaving rows unlimited. sourceType -1 makes update return false until a setup call.
liveInput::liveInput()
    : width(0),
      height(0),
      nextTiltTime(0),
      sourceType(-1),
      mode(LIVE_INPUT_BOUNDS),
      bandHigh(200),
      bandLow(20),
      diffThreshold(17),
      rowMin(0),
      rowMax(60000),
      bgDiffMode(0),
      bUseWarper(false),
      bSmoothDepth(false),
      bFrameMismatchLogged(false) {}

void liveInput::setupKinect(int device, liveInputMode inputMode) {
    kinect.init(true, false, false);
    kinect.setVerbose(true);
    kinect.open(device);
    // The size comes from the Kinect's constants rather than a frame, so frameFits rejects frames
    // of any other size.
    width = ofxKinect::depthWidth;
    height = ofxKinect::depthHeight;
    mode = inputMode;
    sourceType = sourceKinect;
    setupMode();
}

void liveInput::setupVideo(std::string path, liveInputMode inputMode) {
    sourceType = sourceMovie;
    mode = inputMode;
    // A movie that does not load is reported by the player; update then takes no frames.
    player.loadMovie(path);
    player.play();
    // A movie that failed to load reports zero size, so setupMode allocates nothing.
    width = int(player.getWidth());
    height = int(player.getHeight());
    setupMode();
}

void liveInput::setupMode() {
    // Nothing to allocate without a source (a movie that did not load).
    if (width <= 0 || height <= 0) return;

    colorImage.allocate(width, height);
    diffImage.allocate(width, height);
    newDepthImage.allocate(width, height);
    depthImage.allocate(width, height);

    if (mode == LIVE_INPUT_BAND_CHANGE || mode == LIVE_INPUT_BACKGROUND_DIFF || mode == LIVE_INPUT_PLAIN ||
        mode == LIVE_INPUT_BOUNDS) {
        backgroundImage.allocate(width, height);
        currentImage.allocate(width, height);
        // Without an eighth-size image, update skips the body mask entirely.
        if (mode == LIVE_INPUT_BOUNDS && width / 8 > 0 && height / 8 > 0) boundsImage.allocate(width / 8, height / 8);
    }

    if (mode == LIVE_INPUT_BACKGROUND_DIFF && sourceType == sourceKinect) {
        depthAverageImage.allocate(width, height);
        // Native scale 0 to 255 makes the float average comparable with the byte depths.
        depthAverageImage.setNativeScale(0, 255);
    }
}

bool liveInput::update(bool flipHorizontal, bool flipVertical, bool record) {
    bool taken = false;
    switch (sourceType) {
        case sourceKinect: taken = takeKinectFrame(flipHorizontal, flipVertical); break;
        case sourceMovie: taken = takeMovieFrame(flipHorizontal, flipVertical); break;
        case sourceCamera: taken = takeCameraFrame(flipHorizontal, flipVertical); break;
        default: return false;
    }
    // Without a new frame every image keeps the previous frame.
    if (!taken) return false;

    if (bUseWarper) {
        warper.updatePixels(depthImage);
        currentImage = warper.warpedGray;
    } else {
        currentImage = depthImage;
    }

    // Clearing the folder when not recording makes the next recording start a new timestamped
    // folder.
    if (!record) {
        recordFolder.clear();
    } else if (depthImage.getWidth() > 0) {
        recordFrame();
    }

    const bool kinectSource = sourceType == sourceKinect;
    switch (mode) {
        case LIVE_INPUT_BOUNDS:
            // boundsMaskMaker thresholds currentImage in place, so afterwards it holds the
            // two-level mask rather than depth.
            if (sourceType != sourceCamera && boundsImage.isAllocated()) boundsMaskMaker::make(currentImage, boundsImage);
            break;
        case LIVE_INPUT_BACKGROUND_DIFF:
            if (kinectSource) {
                backgroundDiffKinect();
            } else {
                backgroundDiffColour();
            }
            break;
        case LIVE_INPUT_BAND_CHANGE:
            if (kinectSource) {
                bandChange();
            } else {
                // The change since the previous frame, which then becomes the background.
                diffImage.absDiff(backgroundImage, currentImage);
                backgroundImage = currentImage;
            }
            break;
        default: break;
    }
    return true;
}

bool liveInput::frameFits(float frameWidth, float frameHeight) {
    // Sizes are compared after truncation to int, and must match exactly.
    if (int(frameWidth) == width && int(frameHeight) == height && width > 0 && height > 0) return true;
    if (!bFrameMismatchLogged) {
        ofLog(OF_LOG_ERROR, "liveInput: a %dx%d frame does not fit the %dx%d input; such frames are skipped",
              int(frameWidth), int(frameHeight), width, height);
        bFrameMismatchLogged = true;
    }
    return false;
}

bool liveInput::takeKinectFrame(bool flipHorizontal, bool flipVertical) {
    kinect.update();
    if (!kinect.isFrameNew()) return false;
    const unsigned char* pixels = kinect.getDepthPixels();
    if (pixels == nullptr || !frameFits(kinect.getWidth(), kinect.getHeight())) return false;

    if (!bSmoothDepth) {
        depthImage = pixels;
        depthImage.mirror(flipVertical, flipHorizontal);
        return true;
    }

    newDepthImage = pixels;
    newDepthImage.mirror(flipVertical, flipHorizontal);
    unsigned char* depth = depthImage.getPixels();
    const unsigned char* fresh = newDepthImage.getPixels();
    const int count = width * height;
    for (int i = 0; i < count; i++) {
        // Each pixel keeps 30% of the previous depth and takes 70% of the new one: previous 100,
        // new 200 gives 170.
        const int blended = int(0.3 * depth[i] + 0.7 * fresh[i]);
        depth[i] = static_cast<unsigned char>(std::min(blended, 255));
    }
    depthImage.flagImageChanged();
    return true;
}

void liveInput::applySpeedKeys() {
    // The keys are tested in this order, so 'p' wins over the others; the speed persists after the
    // key is released.
    if (ofGetKeyPressed('p')) {
        player.setSpeed(0.001f);
    } else if (ofGetKeyPressed('g')) {
        player.setSpeed(1.0f);
    } else if (ofGetKeyPressed('l')) {
        player.setSpeed(0.1f);
    }
}

bool liveInput::takeMovieFrame(bool flipHorizontal, bool flipVertical) {
    if (!player.isLoaded()) return false;
    applySpeedKeys();
    player.update();
    // A movie slowed right down hands its current frame over on every call.
    if (!player.isFrameNew() && !(player.getSpeed() < 0.1f)) return false;
    const unsigned char* pixels = player.getPixels();
    if (pixels == nullptr || !frameFits(player.getWidth(), player.getHeight())) return false;
    takeColourFrame(pixels, flipHorizontal, flipVertical);
    return true;
}

bool liveInput::takeCameraFrame(bool flipHorizontal, bool flipVertical) {
    grabber.update();
    if (!grabber.isFrameNew()) return false;
    const unsigned char* pixels = grabber.getPixels();
    if (pixels == nullptr || !frameFits(grabber.getWidth(), grabber.getHeight())) return false;
    takeColourFrame(pixels, flipHorizontal, flipVertical);
    return true;
}

void liveInput::takeColourFrame(const unsigned char* pixels, bool flipHorizontal, bool flipVertical) {
    colorImage = pixels;
    colorImage.mirror(flipVertical, flipHorizontal);
    // Assigning the colour image converts it to grey, so camera and movie frames go through the
    // same processing as depth.
    depthImage = colorImage;
}

void liveInput::recordFrame() {
    const int w = int(depthImage.getWidth());
    const int h = int(depthImage.getHeight());
    // Allocated once, at the size of the first recorded frame.
    if (recordImage.getWidth() == 0) recordImage.allocate(w, h, OF_IMAGE_GRAYSCALE);

    if (recordFolder.empty()) {
        // The folder is created once per recording run, inside the data folder.
        recordFolder = "recordings/rec-" + ofGetTimestampString() + "/";
        const std::string folder = ofToDataPath(recordFolder);
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            std::filesystem::create_directories(folder, ec);
            if (ec) ofLog(OF_LOG_ERROR, "liveInput: cannot make the recording folder %s: %s", folder.c_str(),
                          ec.message().c_str());
        }
    }

    recordImage.setFromPixels(depthImage.getPixels(), w, h, OF_IMAGE_GRAYSCALE);
    // A failed write is reported by the image itself, naming the file.
    recordImage.saveImage(recordFolder + "f-" + ofToString(ofGetFrameNum() + 1000000) + ".jpg",
                          OF_IMAGE_QUALITY_BEST);
}

bool liveInput::isBandPixel(int value, int row) const {
    return bandLow < value && value < bandHigh && rowMin < row && row < rowMax;
}

void liveInput::bandChange() {
    unsigned char* pixels = currentImage.getPixels();
    const int count = int(currentImage.getWidth() * currentImage.getHeight());
    // Pixels are one byte each in row order, so i / width is the row; each becomes 255 inside the
    // band, else 0.
    for (int i = 0; i < count; i++) pixels[i] = isBandPixel(pixels[i], i / width) ? 255 : 0;
    currentImage.flagImageChanged();
    // The difference marks pixels whose band membership changed since the last frame; the current
    // mask then becomes the next background.
    diffImage.absDiff(backgroundImage, currentImage);
    backgroundImage = currentImage;
}

void liveInput::backgroundDiffKinect() {
    unsigned char* pixels = currentImage.getPixels();
    float* average = depthAverageImage.getPixelsAsFloats();
    const int count = int(currentImage.getWidth() * currentImage.getHeight());
    // Skips the frame unless the average image is allocated and at least as large as the frame.
    if (pixels == nullptr || average == nullptr || depthAverageImage.getWidth() * depthAverageImage.getHeight() < count)
        return;

    for (int i = 0; i < count; i++) {
        const int v = pixels[i];
        float a = average[i];
        // The background learns faster towards nearer pixels than towards farther ones.
        if (v > 0) a = a > v ? a * 0.99f + v * 0.01f : a * 0.9996f + v * 0.0004f;
        if (a < 0.01f) a = 0;
        average[i] = a;

        int out = 0;
        if (isBandPixel(v, i / width)) {
            const int d = v - int(a);
            // Maps the excess from diffThreshold to twice it onto 140 to 255, clamped: with
            // threshold 17, d 20 gives about 160 and d 34 or more gives 255.
            if (d > diffThreshold) out = int(ofMap(float(d), diffThreshold, 2 * diffThreshold, 140, 255, true));
        }
        pixels[i] = static_cast<unsigned char>(out);
    }
    depthAverageImage.flagImageChanged();
    currentImage.flagImageChanged();

    // The blur spreads the 140 to 255 values; the threshold at 128 keeps areas dense enough to
    // stay above it, and two erosions trim their edges. currentImage keeps the blurred graded map.
    currentImage.blur(7);
    diffImage = currentImage;
    diffImage.threshold(128);
    diffImage.erode();
    diffImage.erode();
}

void liveInput::backgroundDiffColour() {
    switch (bgDiffMode) {
        // 8-bit subtraction stops at 0, so mode 1 keeps only pixels brighter than the background
        // and mode 2 only darker ones.
        case 0: diffImage.absDiff(backgroundImage, currentImage); break;
        case 1:
            diffImage = currentImage;
            diffImage -= backgroundImage;
            break;
        case 2:
            diffImage = backgroundImage;
            diffImage -= currentImage;
            break;
        default: break;
    }
    diffImage.threshold(int(diffThreshold));
}
