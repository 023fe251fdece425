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

}  // namespace

float cvUtils::getAveragePixelColor(ofxCvGrayscaleImage& image, ofVec3f centre, float radius) {
    if (image.getWidth() == 0) return 0;
    float W = image.getWidth();
    float H = image.getHeight();
    int x0, x1, y0, y1;
    windowSpan(centre.y, radius, H, y0, y1);
    windowSpan(centre.x, radius, W, x0, x1);

    const unsigned char* pixels = image.getPixels();
    const int width = int(W);
    const long total = long(width) * long(H);
    float sum = 0;
    int count = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) {
            long index = long(y) * width + x;
            if (index < 0 || index >= total) continue;
            unsigned char v = pixels[index];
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
    float W = image.getWidth();
    float H = image.getHeight();
    int x0, x1, y0, y1;
    windowSpan(centre.y, radius, H, y0, y1);
    windowSpan(centre.x, radius, W, x0, x1);

    const unsigned char* pixels = image.getPixels();
    const int width = int(W);
    unsigned char largest = 0;
    for (int y = y0; y < y1; y++) {
        for (int x = x0; x < x1; x++) largest = std::max(largest, pixels[long(y) * width + x]);
    }
    return largest;
}
