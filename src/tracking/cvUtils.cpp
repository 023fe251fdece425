#include "cvUtils.h"

#include <algorithm>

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
