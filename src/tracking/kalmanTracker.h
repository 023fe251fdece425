#pragma once

#include <opencv2/core.hpp>
#include <opencv2/video/tracking.hpp>

// One-dimensional Kalman smoother: scalar state, scalar measurement, no control.
class kalmanTracker {
public:
    kalmanTracker();
    virtual ~kalmanTracker();

    // Creates the filter: transition 1/30, measurement 1, the given process and
    // measurement noise, posterior error 1, state 0.
    void setup(double processNoise, double measurementNoise);
    // Seeds the corrected state; returns the value.
    double setFirst(double value);
    // Predicts, corrects with the measurement and returns the corrected state.
    double setNext(double measurement);

    bool bReady;
    cv::KalmanFilter kalman;
    cv::Mat w_k;
};
