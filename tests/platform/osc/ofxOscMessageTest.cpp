/*
 * Checks that a message keeps its address and typed arguments in the order they were added, and
 * that clear empties both. It also checks that reading an argument as the wrong type or at a bad
 * index returns 0 or an empty string and writes an error to stderr.
 */
#include "ofxOscMessage.h"

#include <gtest/gtest.h>

namespace {

TEST(OscMessage, KeepsAddressAndArgumentsInOrderAndClears) {
    ofxOscMessage message;
    message.setAddress("strivex");
    message.addFloatArg(-2.5f);
    message.addIntArg(-7);
    message.addStringArg("hand");
    EXPECT_EQ(message.getAddress(), "strivex");
    ASSERT_EQ(message.getNumArgs(), 3);
    // Each add call records the argument's OSC type tag, which is read back by index.
    EXPECT_EQ(message.getArgType(0), OFXOSC_TYPE_FLOAT);
    EXPECT_EQ(message.getArgType(1), OFXOSC_TYPE_INT32);
    EXPECT_EQ(message.getArgType(2), OFXOSC_TYPE_STRING);
    EXPECT_EQ(message.getArgAsFloat(0), -2.5f);
    EXPECT_EQ(message.getArgAsInt32(1), -7);
    EXPECT_EQ(message.getArgAsString(2), "hand");

    message.clear();
    EXPECT_EQ(message.getAddress(), "");
    EXPECT_EQ(message.getNumArgs(), 0);
}

TEST(OscMessage, WrongTypeOrIndexGivesZeroAndAnError) {
    ofxOscMessage message;
    message.addStringArg("x");
    testing::internal::CaptureStderr();
    // The only argument is a string, so reading it as a float fails; indexes 1 and -1 lie on
    // either side of that single argument.
    EXPECT_EQ(message.getArgAsFloat(0), 0.0f);
    EXPECT_EQ(message.getArgAsInt32(1), 0);
    EXPECT_EQ(message.getArgAsString(-1), "");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[error]"), std::string::npos) << log;
    // getArgType signals a bad index on either side through its return value.
    EXPECT_EQ(message.getArgType(1), OFXOSC_TYPE_INDEXOUTOFBOUNDS);
    EXPECT_EQ(message.getArgType(-1), OFXOSC_TYPE_INDEXOUTOFBOUNDS);
}

}  // namespace
