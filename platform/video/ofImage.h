#pragma once

#include <string>
#include <vector>

enum ofImageType {
    OF_IMAGE_GRAYSCALE = 0,
    OF_IMAGE_COLOR = 1,  // RGB, three bytes a pixel
};

enum ofImageQualityType {
    OF_IMAGE_QUALITY_BEST,
    OF_IMAGE_QUALITY_HIGH,
    OF_IMAGE_QUALITY_MEDIUM,
    OF_IMAGE_QUALITY_LOW,
    OF_IMAGE_QUALITY_WORST,
};

// Grey or RGB pixels in memory, rows packed, that can be written to an image file.
// Only 8-bit pixels (ofImage) are provided.
template <class PixelType>
class ofImage_ {
public:
    // Zeroed pixels of the given size and type.
    void allocate(int w, int h, ofImageType type);
    // Copies w by h pixels of the given type.
    void setFromPixels(const PixelType* pixels, int w, int h, ofImageType type);
    void clear();

    PixelType* getPixels();
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    ofImageType getImageType() const { return type; }
    bool isAllocated() const { return width > 0 && height > 0; }

    // Writes the file named (inside the data folder), its format chosen by the
    // extension (".jpg" for JPEG). False, with an error line, when the image is empty,
    // the format unknown, or the file cannot be written completely.
    bool saveImage(const std::string& fileName, ofImageQualityType quality = OF_IMAGE_QUALITY_BEST);

private:
    int width = 0;
    int height = 0;
    ofImageType type = OF_IMAGE_GRAYSCALE;
    std::vector<PixelType> pixels;
};

using ofImage = ofImage_<unsigned char>;
