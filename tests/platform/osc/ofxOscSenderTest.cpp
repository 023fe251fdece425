/*
 * Sends OSC messages over UDP to a local Receiver socket and compares each datagram byte for byte.
 * Every message must arrive wrapped in a bundle with the immediate time tag, with strings padded
 * to four bytes. Other tests check that an oversized message is refused while the sender keeps
 * working, and that a failed setup logs exactly one error and drops the earlier destination. They
 * also check that a second setup moves to the new port, and that sending with no setup or no
 * listener does not throw.
 */
#include "ofxOscSender.h"
#include "ofLog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Bytes = std::vector<uint8_t>;

// A UDP socket on 127.0.0.1 at a port the system picks.
class Receiver {
public:
    Receiver() {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the system choose a free port; getsockname then reads back the one chosen.
        address.sin_port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) ADD_FAILURE() << "bind";
        socklen_t length = sizeof address;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~Receiver() { close(); }
    // Sets fd to -1 after closing, so the destructor does not close it a second time.
    void close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // One datagram, or nothing when none arrives in time.
    bool receive(Bytes& datagram, int timeoutMs = 2000) {
        pollfd waiting{fd, POLLIN, 0};
        // poll returns 1 only when the socket has data before the timeout.
        if (::poll(&waiting, 1, timeoutMs) != 1) return false;
        // 70000 bytes is more than the largest UDP payload, so recv never cuts a datagram short.
        datagram.assign(70000, 0);
        ssize_t n = ::recv(fd, datagram.data(), datagram.size(), 0);
        if (n < 0) return false;
        datagram.resize(size_t(n));
        return true;
    }

    int fd = -1;
    int port = 0;
};

ofxOscMessage armMessage() {
    ofxOscMessage message;
    message.setAddress("strivex");
    for (float value : {1.0f, -2.5f, 0.125f, 1234.5f}) message.addFloatArg(value);
    return message;
}

// The exact bytes expected for armMessage, 52 in all, as the sending test checks.
const Bytes kArmDatagram = {
    0x23, 0x62, 0x75, 0x6e, 0x64, 0x6c, 0x65, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01,
    0x00, 0x00, 0x00, 0x20, 0x73, 0x74, 0x72, 0x69, 0x76, 0x65, 0x78, 0x00, 0x2c, 0x66, 0x66, 0x66,
    0x66, 0x00, 0x00, 0x00, 0x3f, 0x80, 0x00, 0x00, 0xc0, 0x20, 0x00, 0x00, 0x3e, 0x00, 0x00, 0x00,
    0x44, 0x9a, 0x50, 0x00,
};

TEST(OscSender, SendsEachMessageAsOneImmediateBundle) {
    ofxOscMessage mixed;
    mixed.setAddress("/hand");
    mixed.addIntArg(-2);
    mixed.addStringArg("abcd");
    ofxOscMessage bare;
    bare.setAddress("a");

    struct Case {
        const char* name;
        ofxOscMessage message;
        Bytes datagram;
    };
    // '#bundle' and its terminating zero, then the 8-byte time tag with value 1, which OSC
    // reserves for "immediately".
    const Bytes bundleHead = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1};
    // Each expected datagram is the bundle head followed by one element: a 4-byte big-endian size,
    // then the message.
    auto withHead = [&](Bytes rest) {
        Bytes all = bundleHead;
        for (uint8_t byte : rest) all.push_back(byte);
        return all;
    };
    // For "no arguments", address 'a' pads to 4 bytes and the type tag ',' to 4, so the size is 8.
    // For "int and string", '/hand' pads to 8, ',is' to 4, -2 takes 4 bytes as 0xfffffffe, and
    // 'abcd' takes 8 with its terminator, so the size is 24.
    const Case cases[] = {
        {"four floats", armMessage(), kArmDatagram},
        {"int and string", mixed,
         withHead({0, 0, 0, 24, '/', 'h', 'a', 'n', 'd', 0, 0, 0, ',', 'i', 's', 0, 0xff, 0xff, 0xff, 0xfe,
                   'a', 'b', 'c', 'd', 0, 0, 0, 0})},
        {"no arguments", bare, withHead({0, 0, 0, 8, 'a', 0, 0, 0, ',', 0, 0, 0})},
    };

    Receiver receiver;
    ofxOscSender sender;
    sender.setup("127.0.0.1", receiver.port);
    for (const Case& c : cases) {
        // Each send must produce exactly one datagram, received before the next send.
        sender.sendMessage(c.message);
        Bytes got;
        ASSERT_TRUE(receiver.receive(got)) << c.name;
        EXPECT_EQ(got, c.datagram) << c.name;
    }
    EXPECT_EQ(kArmDatagram.size(), 52u);
}

TEST(OscSender, LongAddressesFitTheirDatagram) {
    Receiver receiver;
    ofxOscSender sender;
    sender.setup("127.0.0.1", receiver.port);
    for (size_t length : {size_t(16380), size_t(20000), size_t(60000)}) {
        ofxOscMessage message;
        message.setAddress(std::string(length, 'x'));
        message.addFloatArg(1.0f);
        message.addStringArg(std::string(1000, 'y'));
        sender.sendMessage(message);
        Bytes got;
        ASSERT_TRUE(receiver.receive(got)) << length;
        // An OSC string takes its length plus a terminating zero, rounded up to a multiple of 4,
        // so 16380 gives 16384. The total is the 16-byte bundle head, the 4-byte size, the
        // address, ',fs' padded to 4, a 4-byte float and the 1000 'y' padded to 1004.
        size_t addressSize = (length + 4) & ~size_t(3);
        ASSERT_EQ(got.size(), 16 + 4 + addressSize + 4 + 4 + 1000 + 4) << length;
        // The address starts at byte 20, after the bundle head and the size, so its last 'x' is at
        // 20 + length - 1 and a zero follows it.
        EXPECT_EQ(got[20 + length - 1], 'x');
        EXPECT_EQ(got[20 + length], 0);
        EXPECT_EQ(got.back(), 0);
    }
}

TEST(OscSender, AMessageTooLargeForADatagramIsRefusedWithAnError) {
    Receiver receiver;
    ofxOscSender sender;
    sender.setup("127.0.0.1", receiver.port);
    ofxOscMessage huge;
    // A 70000-character address cannot fit in a single UDP datagram.
    huge.setAddress(std::string(70000, 'x'));
    testing::internal::CaptureStderr();
    sender.sendMessage(huge);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("[error]"), std::string::npos);
    Bytes got;
    // Nothing may arrive within 200 ms after the refusal.
    EXPECT_FALSE(receiver.receive(got, 200));
    sender.sendMessage(armMessage());  // the sender still works
    ASSERT_TRUE(receiver.receive(got));
    EXPECT_EQ(got, kArmDatagram);
}

TEST(OscSender, FailedSetupLogsOneErrorAndSendsNothing) {
    struct Case {
        std::string host;
        int port;  // 0 takes the receiver's port
    };
    // An empty host, an unresolvable name, a host with embedded newlines and a tab, and ports just
    // outside 0..65535.
    const Case cases[] = {
        {"", 0},
        {"no such host", 0},
        {"127.0.0.1\n\tinet6 ::1 prefixlen 128", 0},
        {"127.0.0.1", -1},
        {"127.0.0.1", 65536},
    };
    for (const Case& c : cases) {
        Receiver receiver;
        ofxOscSender sender;
        sender.setup("127.0.0.1", receiver.port);  // a working socket that the failed setup must drop
        testing::internal::CaptureStderr();
        sender.setup(c.host, c.port == 0 ? receiver.port : c.port);
        std::string log = testing::internal::GetCapturedStderr();
        // The log must start with the error prefix and hold one line, plus one for each newline
        // the host string carries, so exactly one error is written.
        EXPECT_EQ(log.rfind("[error] ofxOscSender: ", 0), 0u) << c.host << " " << log;
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1 + std::count(c.host.begin(), c.host.end(), '\n'))
            << log;
        EXPECT_NO_THROW(sender.sendMessage(armMessage()));
        Bytes got;
        // A failed setup must not leave the earlier working socket in use, so nothing reaches the
        // receiver.
        EXPECT_FALSE(receiver.receive(got, 200)) << c.host;
    }
}

TEST(OscSender, SetupAgainMovesToTheNewDestination) {
    Receiver first, second;
    ofxOscSender sender;
    sender.setup("127.0.0.1", first.port);
    // The second setup replaces the first destination.
    sender.setup("127.0.0.1", second.port);
    sender.sendMessage(armMessage());
    Bytes got;
    EXPECT_TRUE(second.receive(got));
    EXPECT_FALSE(first.receive(got, 200));
}

TEST(OscSender, SendsWithoutAReceiverOrSetupDoNotThrow) {
    ofxOscSender idle;
    // A sender that was never set up drops the message without throwing.
    EXPECT_NO_THROW(idle.sendMessage(armMessage()));

    Receiver gone;
    // The port is read before closing, so nothing listens on it when the sender is aimed there.
    int port = gone.port;
    gone.close();
    ofxOscSender sender;
    sender.setup("127.0.0.1", port);
    // Refused datagrams come back as errors on the later sends.
    for (int i = 0; i < 4; ++i) EXPECT_NO_THROW(sender.sendMessage(armMessage()));
}

}  // namespace
