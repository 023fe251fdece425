// The OSC message: segment directions and the argument order, and its bytes on the wire.
#include <gtest/gtest.h>

#include <cmath>

#include "appTestSupport.h"
#include "armMessage.h"
#include "armModel.h"
#include "ofxOscMessage.h"
#include "ofxOscSender.h"

namespace {

struct directionCase {
    ofVec3f from, to;
    float direction;
};

TEST(ArmMessage, SegmentDirectionIsAtan2MinusHalfATurnWithinPlusMinus180) {
    const directionCase cases[] = {
        {{230, 0, 0}, {150, 0, 0}, 0},         // left
        {{0, 0, 0}, {10, 0, 0}, -180},         // right
        {{0, 0, 0}, {0, 10, 0}, -90},          // down the image
        {{0, 0, 0}, {0, -10, 0}, 90},          // up the image
        {{100, 100, 0}, {90, 90, 0}, 45},      // up and left
        {{100, 100, 0}, {90, 110, 0}, -45},    // down and left
        {{100, 100, 0}, {110, 90, 0}, 135},    // up and right
        {{100, 100, 0}, {110, 110, 0}, -135},  // down and right
        {{5, 5, 0}, {5, 5, 99}, -180},         // depth is ignored: atan2(0, 0) is 0
    };
    for (const directionCase& c : cases) {
        const float d = armMessage::segmentDirection(c.from, c.to);
        EXPECT_NEAR(d, c.direction, 1e-5) << c.from << " -> " << c.to;
        EXPECT_GE(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
}

// Upper arm, forearm and hand directions, then the thumb angle as it is (not wrapped).
TEST(ArmMessage, CarriesTheModelsThreeDirectionsAndThumbAngleInOrder) {
    armModel model;
    model.shoulder.set(300, 200, 0);
    model.elbow.set(220, 200, 0);  // left: 0
    model.wrist.set(220, 310, 0);  // down: -90
    model.hand.set(180, 270, 0);   // up and left: 45
    model.thumbAngle = 200.5f;
    ofxOscMessage message;
    message.addIntArg(7);  // anything there before goes
    armMessage::build(model, message);

    EXPECT_EQ(message.getAddress(), "strivex");
    ASSERT_EQ(message.getNumArgs(), 4);
    const float expected[] = {0, -90, 45, 200.5f};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(message.getArgType(i), OFXOSC_TYPE_FLOAT);
        EXPECT_NEAR(message.getArgAsFloat(i), expected[i], 1e-4) << i;
    }
}

TEST(ArmMessage, IsOneBundleOf52BytesOnTheWire) {
    appTest::loopbackReceiver receiver;
    ASSERT_GT(receiver.port, 0);
    armModel model;
    model.shoulder.set(0, 0, 0);
    model.elbow.set(-10, 0, 0);
    model.wrist.set(-10, 10, 0);
    model.hand.set(-10, 0, 0);
    model.thumbAngle = 38.5f;
    ofxOscMessage message;
    armMessage::build(model, message);
    ofxOscSender sender;
    sender.setup("127.0.0.1", receiver.port);
    sender.sendMessage(message);

    auto datagrams = receiver.receive(1000);
    ASSERT_EQ(datagrams.size(), 1u);
    const std::vector<uint8_t>& bytes = datagrams[0];
    ASSERT_EQ(bytes.size(), 52u);
    const std::string head(bytes.begin(), bytes.begin() + 36);
    EXPECT_EQ(head, std::string("#bundle\0\0\0\0\0\0\0\0\1\0\0\0\x20strivex\0,ffff\0\0\0", 36));
    EXPECT_NEAR(appTest::floatAt(bytes, 36), 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(appTest::floatAt(bytes, 40), -90.0f);
    EXPECT_FLOAT_EQ(appTest::floatAt(bytes, 44), 90.0f);
    EXPECT_FLOAT_EQ(appTest::floatAt(bytes, 48), 38.5f);
}

}  // namespace
