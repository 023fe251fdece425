#include "getSkeleton.h"

#include <opencv2/imgproc.hpp>

namespace {

// Line kernels, row by row: weight 2 on a line through the centre, -1 two pixels
// to either side; each sums to 0, so an even slope of the distance map gives 0.
float L0[25] = {
    -1, -1, -1, -1, -1,
     0,  0,  0,  0,  0,
     2,  2,  2,  2,  2,
     0,  0,  0,  0,  0,
    -1, -1, -1, -1, -1,
};
float L45[25] = {
     0, -1, -1,  0,  2,
    -1, -1,  0,  2,  0,
    -1,  0,  2,  0, -1,
     0,  2,  0, -1, -1,
     2,  0, -1, -1,  0,
};
float L90[25] = {
    -1, 0, 2, 0, -1,
    -1, 0, 2, 0, -1,
    -1, 0, 2, 0, -1,
    -1, 0, 2, 0, -1,
    -1, 0, 2, 0, -1,
};
float L135[25] = {
     2,  0, -1, -1,  0,
     0,  2,  0, -1, -1,
    -1,  0,  2,  0, -1,
    -1, -1,  0,  2,  0,
     0, -1, -1,  0,  2,
};

// Work images made on the first call and kept for the next ones.
struct WorkImages {
    cv::Mat distsrc, out, S00, S45, S90, S135;
    cv::Mat kern00, kern45, kern90, kern135;
    bool bInit = false;

    void create(cv::Size size) {
        distsrc.create(size, CV_32FC1);
        S00.create(size, CV_32FC1);
        S45.create(size, CV_32FC1);
        S90.create(size, CV_32FC1);
        S135.create(size, CV_32FC1);
        out.create(size, CV_32FC1);
    }
};

// Never destroyed: the main thread may still be tracking while another thread ends the process.
WorkImages& workImages() {
    static WorkImages* images = new WorkImages;
    return *images;
}

}  // namespace

void getSkeleton::doFromImage(ofxCvGrayscaleImage& source, ofxCvGrayscaleImage& destination, int threshold,
                              int markValue) {
    int w = int(source.getWidth());
    int h = int(source.getHeight());
    if (w <= 0 || h <= 0) return;
    cv::Mat& src = source.getCvMat();
    WorkImages& work = workImages();
    cv::Mat &distsrc = work.distsrc, &out = work.out;
    cv::Mat &S00 = work.S00, &S45 = work.S45, &S90 = work.S90, &S135 = work.S135;

    if (!work.bInit) {
        work.create(src.size());
        work.kern00 = cv::Mat(5, 5, CV_32FC1, L0);
        work.kern45 = cv::Mat(5, 5, CV_32FC1, L45);
        work.kern90 = cv::Mat(5, 5, CV_32FC1, L90);
        work.kern135 = cv::Mat(5, 5, CV_32FC1, L135);
        work.bInit = true;
    } else if (distsrc.size() != src.size()) {
        // The system always passes one size; a different one gets fresh work images.
        work.create(src.size());
    }

    // 5x5 chamfer approximation of the Euclidean distance to the nearest zero pixel.
    cv::distanceTransform(src, distsrc, cv::DIST_L2, 5, CV_32F);

    const cv::Point anchor(-1, -1);
    cv::filter2D(distsrc, S00, CV_32F, work.kern00, anchor, 0, cv::BORDER_REPLICATE);
    cv::filter2D(distsrc, S45, CV_32F, work.kern45, anchor, 0, cv::BORDER_REPLICATE);
    cv::filter2D(distsrc, S90, CV_32F, work.kern90, anchor, 0, cv::BORDER_REPLICATE);
    cv::filter2D(distsrc, S135, CV_32F, work.kern135, anchor, 0, cv::BORDER_REPLICATE);

    // Strongest line response, negatives clipped to 0, then the two-level threshold.
    const float thresh = float(threshold);
    const float mark = float(markValue);
    const int count = w * h;
    const float* p00 = S00.ptr<float>();
    const float* p45 = S45.ptr<float>();
    const float* p90 = S90.ptr<float>();
    const float* p135 = S135.ptr<float>();
    float* po = out.ptr<float>();
    for (int k = 0; k < count; k++) {
        float m = std::max(std::max(p45[k], p00[k]), std::max(p135[k], p90[k]));
        m = m < 0 ? 0.0f : m;
        po[k] = m > thresh ? mark : 0.0f;
    }

    // Into the source's own pixels: 255 where the marked value exceeds 254/255.
    unsigned char* pixels = src.ptr<unsigned char>();
    const float cut = float(254.0 / 255.0);
    for (int k = 0; k < count; k++) pixels[k] = po[k] > cut ? 255 : 0;
    source.flagImageChanged();

    if (destination.getWidth() == 0 || int(destination.getWidth()) != w || int(destination.getHeight()) != h) {
        destination.allocate(w, h);
    }
    if (&destination != &source) destination = pixels;
}
