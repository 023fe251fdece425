#include "cvUtils.h"

#include <algorithm>
#include <cmath>

namespace {

// Start and end (exclusive) of the window along one axis of the given size.
void windowSpan(float centre, float radius, float size, int& begin, int& end) {
    begin = std::max(0, int(centre - radius));
    if (begin > size - 1) begin = int(size - 1);
    float stop = begin + 2 * radius;
    if (stop > size - 1) stop = size - 1;
    end = int(stop);
}

// The window around a centre; both spans lie inside the image.
struct pixelWindow {
    int x0, x1, y0, y1, width;
};

pixelWindow windowOf(ofxCvGrayscaleImage& image, ofVec3f centre, float radius) {
    pixelWindow window;
    windowSpan(centre.y, radius, image.getHeight(), window.y0, window.y1);
    windowSpan(centre.x, radius, image.getWidth(), window.x0, window.x1);
    window.width = int(image.getWidth());
    return window;
}

}  // namespace

float cvUtils::getAveragePixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius) {
    if (image.getWidth() == 0) return 0;
    const pixelWindow window = windowOf(image, centre, radius);
    const unsigned char* pixels = image.getPixels();
    float sum = 0;
    int count = 0;
    for (int y = window.y0; y < window.y1; y++) {
        for (int x = window.x0; x < window.x1; x++) {
            unsigned char v = pixels[long(y) * window.width + x];
            if (v != 0) {
                sum += v;
                count++;
            }
        }
    }
    return count > 0 ? sum / count : 0;
}

cv::Rect cvUtils::reachOfScaling(const cv::Rect& box, cv::Size from, cv::Size to) {
    if (box.empty() || from.empty() || to.empty()) return cv::Rect();
    // A target pixel reads the two source pixels nearest its centre (a shrinking by an
    // integer factor reads its block); two source pixels more on each side cover both and
    // the ring.
    const double sx = double(to.width) / from.width, sy = double(to.height) / from.height;
    const int x0 = int(std::floor((box.x - 2) * sx)), y0 = int(std::floor((box.y - 2) * sy));
    const int x1 = int(std::ceil((box.x + box.width + 2) * sx)), y1 = int(std::ceil((box.y + box.height + 2) * sy));
    return cv::Rect(x0, y0, x1 - x0, y1 - y0) & cv::Rect(cv::Point(0, 0), to);
}

int cvUtils::findContoursWithin(ofxCvContourFinder& finder, ofxCvGrayscaleImage& image, const cv::Rect& reach,
                                int minArea, int maxArea, int nConsidered, bool bFindHoles, bool bUseApproximation) {
    if (reach.empty()) return finder.findContours(image, minArea, maxArea, nConsidered, bFindHoles, bUseApproximation);
    image.setROI(reach.x, reach.y, reach.width, reach.height);
    const int found = finder.findContours(image, minArea, maxArea, nConsidered, bFindHoles, bUseApproximation);
    image.resetROI();
    return found;
}

float cvUtils::getMaxPixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius) {
    if (image.getWidth() == 0) return 0;
    const pixelWindow window = windowOf(image, centre, radius);
    const unsigned char* pixels = image.getPixels();
    unsigned char largest = 0;
    for (int y = window.y0; y < window.y1; y++) {
        for (int x = window.x0; x < window.x1; x++) largest = std::max(largest, pixels[long(y) * window.width + x]);
    }
    return largest;
}
