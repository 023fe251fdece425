#pragma once

// Turns the Kinect's raw 11-bit disparity into 8-bit grey, brighter when nearer.
// The clipping range is one setting shared by every Kinect in the program.
class ofxKinectCalibration {
public:
    // Near and far clip in centimetres, applied to every depth frame converted afterwards.
    static void setClippingInCentimeters(float nearClipping, float farClipping);
    static float getNearClipping();
    static float getFarClipping();

    // Raw disparity to grey at the current clipping: 0 where the sensor has no reading
    // (2047, or at and past the pole of the fit near 1084), 255 at or nearer than the near
    // clip, 0 at or beyond the far clip, linear in centimetres between.
    static unsigned char rawDepthToGrey(unsigned short raw);

    // The distance in centimetres for a raw disparity; 0 or less means no usable distance.
    static double rawDepthToCentimeters(unsigned short raw);

    // Raw values 0 to this, exclusive, can carry a reading; one past the largest 11-bit value.
    static const int rawDepthRange = 2048;
    static const unsigned short noReading = 2047;
};
