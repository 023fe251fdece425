#include "kalmanTracker.h"

#include <cstdio>

kalmanTracker::kalmanTracker() : bReady(false) {}

// The filter and the measurement release themselves.
kalmanTracker::~kalmanTracker() = default;

void kalmanTracker::setup(double processNoise, double measurementNoise) {
    w_k = cv::Mat::zeros(1, 1, CV_32F);
    kalman.init(1, 1, 0, CV_32F);
    // OpenCV's defaults do not suit a scalar smoother (its measurement matrix is 0),
    // so every matrix is set here.
    kalman.transitionMatrix.at<float>(0, 0) = float(1.0 / 30.0);
    cv::setIdentity(kalman.measurementMatrix, cv::Scalar::all(1));
    cv::setIdentity(kalman.processNoiseCov, cv::Scalar::all(processNoise));
    cv::setIdentity(kalman.measurementNoiseCov, cv::Scalar::all(measurementNoise));
    cv::setIdentity(kalman.errorCovPost, cv::Scalar::all(1));
    kalman.statePost.setTo(0);
    kalman.statePre.setTo(0);
    bReady = true;
    std::printf("kalmanTracker SETUP DONE \n");
    std::fflush(stdout);
}

double kalmanTracker::setFirst(double value) {
    if (bReady) kalman.statePost.at<float>(0, 0) = float(value);
    return value;
}

double kalmanTracker::setNext(double measurement) {
    // Without a filter the measurement passes through unchanged.
    if (!bReady) return measurement;
    kalman.predict();
    w_k.at<float>(0, 0) = float(measurement);
    const cv::Mat& corrected = kalman.correct(w_k);
    return corrected.at<float>(0, 0);
}
