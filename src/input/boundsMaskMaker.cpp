#include "boundsMaskMaker.h"

void boundsMaskMaker::make(ofxCvGrayscaleImage& current, ofxCvGrayscaleImage& bounds) {
    if (current.getWidth() == 0) return;
    if (bounds.getWidth() == 0) bounds.allocate(int(current.getWidth()) / 8, int(current.getHeight()) / 8);
    if (bounds.getWidth() == 0) return;

    current.threshold(3);
    // The rightmost 10 columns of a Kinect frame are left out; a smaller frame
    // clamps the region to its size.
    current.setROI(0, 0, 630, 480);
    bounds.scaleIntoMe(current, cv::INTER_LINEAR);
    current.resetROI();
    bounds.blur(17);
}
