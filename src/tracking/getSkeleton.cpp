#include "getSkeleton.h"

#include <algorithm>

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

// Work images at the source's size, made on the first call and kept for the next ones; a
// call uses only their part over the region where responses can differ from 0.
struct WorkImages {
    cv::Mat distsrc, S00, S45, S90, S135;
    cv::Mat kern00, kern45, kern90, kern135;
    bool bInit = false;

    void create(cv::Size size) {
        distsrc.create(size, CV_32FC1);
        S00.create(size, CV_32FC1);
        S45.create(size, CV_32FC1);
        S90.create(size, CV_32FC1);
        S135.create(size, CV_32FC1);
    }
};

// Never destroyed: the main thread may still be tracking while another thread ends the process.
WorkImages& workImages() {
    static WorkImages* images = new WorkImages;
    return *images;
}

constexpr int kKernelReach = 2;  // the kernels reach two pixels from their centre

// The box of all the source's non-zero pixels grown by the kernels' reach, clipped to the
// image; empty when every pixel is 0. Beyond it every distance, and so every response, is 0.
// Inside it the distance transform of the region alone gives the whole image's distances:
// the region keeps a frame of zero pixels (or the image's edge) around every non-zero pixel,
// and no zero pixel beyond that frame is nearer. The filters, replicating the region's edge
// (zeros, or the image's own edge), read there what the whole image holds.
cv::Rect responsiveRegion(const cv::Mat& src) {
    const cv::Rect box = cv::boundingRect(src);
    if (box.empty()) return box;
    return cv::Rect(box.x - kKernelReach, box.y - kKernelReach, box.width + 2 * kKernelReach,
                    box.height + 2 * kKernelReach) &
           cv::Rect(cv::Point(0, 0), src.size());
}

}  // namespace

void getSkeleton::doFromImage(ofxCvGrayscaleImage& source, ofxCvGrayscaleImage& destination, int threshold,
                              int markValue) {
    int w = int(source.getWidth());
    int h = int(source.getHeight());
    if (w <= 0 || h <= 0) return;
    cv::Mat& src = source.getCvMat();
    WorkImages& work = workImages();

    if (!work.bInit) {
        work.create(src.size());
        work.kern00 = cv::Mat(5, 5, CV_32FC1, L0);
        work.kern45 = cv::Mat(5, 5, CV_32FC1, L45);
        work.kern90 = cv::Mat(5, 5, CV_32FC1, L90);
        work.kern135 = cv::Mat(5, 5, CV_32FC1, L135);
        work.bInit = true;
    } else if (work.distsrc.size() != src.size()) {
        // The system always passes one size; a different one gets fresh work images.
        work.create(src.size());
    }

    // The strongest line response, negatives clipped to 0, passes the threshold; then the
    // marked value becomes 255 where it exceeds 254/255. Below that nothing is marked.
    const bool markPasses = float(markValue) > float(254.0 / 255.0);
    const cv::Rect region = markPasses ? responsiveRegion(src) : cv::Rect();
    const float thresh = float(threshold);

    cv::Mat s00, s45, s90, s135;
    if (!region.empty()) {
        // 5x5 chamfer approximation of the Euclidean distance to the nearest zero pixel.
        cv::Mat distance = work.distsrc(region);
        cv::distanceTransform(src(region), distance, cv::DIST_L2, 5, CV_32F);

        // Isolated: the region's own edge is replicated, not the work image's pixels beyond it.
        const cv::Point anchor(-1, -1);
        const int border = cv::BORDER_REPLICATE | cv::BORDER_ISOLATED;
        s00 = work.S00(region);
        s45 = work.S45(region);
        s90 = work.S90(region);
        s135 = work.S135(region);
        cv::filter2D(distance, s00, CV_32F, work.kern00, anchor, 0, border);
        cv::filter2D(distance, s45, CV_32F, work.kern45, anchor, 0, border);
        cv::filter2D(distance, s90, CV_32F, work.kern90, anchor, 0, border);
        cv::filter2D(distance, s135, CV_32F, work.kern135, anchor, 0, border);
    }

    // Into the source's own pixels, now that the distances are taken: beyond the region every
    // response is 0 (which a negative threshold passes).
    src.setTo(markPasses && 0.0f > thresh ? 255 : 0);
    const int width = region.width;
    for (int y = 0; y < region.height; y++) {
        // Restricted: the pixels written share no memory with the responses read, which lets
        // the compiler take several pixels at a time.
        const float* __restrict p00 = s00.ptr<float>(y);
        const float* __restrict p45 = s45.ptr<float>(y);
        const float* __restrict p90 = s90.ptr<float>(y);
        const float* __restrict p135 = s135.ptr<float>(y);
        unsigned char* __restrict pixels = src.ptr<unsigned char>(region.y + y) + region.x;
        for (int x = 0; x < width; x++) {
            const float m = std::max(std::max(p45[x], p00[x]), std::max(p135[x], p90[x]));
            pixels[x] = std::max(m, 0.0f) > thresh ? 255 : 0;
        }
    }
    source.flagImageChanged();

    if (destination.getWidth() == 0 || int(destination.getWidth()) != w || int(destination.getHeight()) != h) {
        destination.allocate(w, h);
    }
    if (&destination != &source) destination = src.ptr<unsigned char>();
}
