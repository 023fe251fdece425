/*
 * Turns an ofxOscMessage into an OSC bundle with the immediate time tag and sends it as one UDP
 * datagram through the socket that setup opened. setup checks the port, resolves the host to an
 * IPv4 address and connects. sendMessage sizes a buffer for the message, writes the bundle into it
 * and checks the size against the datagram limit before sending. After a failed setup the socket
 * is null, and sendMessage then returns at once.
 */
#include "ofxOscSender.h"

#include "ofLog.h"

#include <exception>
#include <vector>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include "ip/IpEndpointName.h"
#include "ip/UdpSocket.h"
#include "osc/OscOutboundPacketStream.h"

namespace {

// The largest payload of one IPv4 UDP datagram.
constexpr size_t kMaxDatagram = 65507;

// Rounds up to the next multiple of four, the OSC field alignment: 5 becomes 8, and 8 stays 8.
size_t padded(size_t length) { return (length + 3) & ~size_t(3); }

// Bundle header, element size, address, type tags and arguments, with room to spare.
size_t packetSizeFor(const ofxOscMessage& message) {
    // 16 bytes of bundle tag and time tag, 4 for the element size, the address with its
    // terminator, then the type tag string: a comma, one tag per argument and a terminator, so two
    // arguments give padded(4) = 4.
    size_t size = 16 + 4 + padded(message.getAddress().size() + 1) + padded(size_t(message.getNumArgs()) + 2);
    for (int i = 0; i < message.getNumArgs(); ++i) {
        // Ints and floats take four bytes each; a string takes its text, a terminator and padding,
        // so "abc" takes 4 and "abcd" takes 8.
        size += message.getArgType(i) == OFXOSC_TYPE_STRING ? padded(message.getArgAsString(i).size() + 1) : 4;
    }
    return size + 64;
}

void writePacket(osc::OutboundPacketStream& packet, const ofxOscMessage& message) {
    packet << osc::BeginBundleImmediate << osc::BeginMessage(message.getAddress().c_str());
    for (int i = 0; i < message.getNumArgs(); ++i) {
        switch (message.getArgType(i)) {
        case OFXOSC_TYPE_INT32: packet << osc::int32(message.getArgAsInt32(i)); break;
        case OFXOSC_TYPE_FLOAT: packet << message.getArgAsFloat(i); break;
        case OFXOSC_TYPE_STRING: packet << message.getArgAsString(i).c_str(); break;
        // Not reached for indexes below getNumArgs(); it is listed so that the switch names every
        // enumerator.
        case OFXOSC_TYPE_INDEXOUTOFBOUNDS: break;
        }
    }
    packet << osc::EndMessage << osc::EndBundle;
}

// Text that cannot be a host name (white space, control characters) is
// refused here rather than handed to the resolver.
bool isPlausibleHost(const std::string& host) {
    if (host.empty()) return false;
    for (unsigned char c : host) {
        if (c <= ' ' || c == 0x7f) return false;
    }
    return true;
}

// IPv4 address in host byte order.
bool resolveHost(const std::string& host, unsigned long& address, std::string& reason) {
    if (!isPlausibleHost(host)) {
        reason = "not a host name";
        return false;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    // AF_INET limits the results to IPv4, so ai_addr can be read as a sockaddr_in below; only the
    // first result is used.
    int status = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (status != 0 || !found) {
        reason = gai_strerror(status);
        return false;
    }
    // The address is read before freeaddrinfo, which releases the list that ai_addr points into.
    address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return true;
}

}  // namespace

ofxOscSender::ofxOscSender() = default;
ofxOscSender::~ofxOscSender() = default;

void ofxOscSender::setup(const std::string& host, int port) {
    // The old socket is dropped first, so a failed setup never keeps sending to the previous
    // destination.
    socket.reset();
    if (port < 1 || port > 65535) {
        ofLog(OF_LOG_ERROR, "ofxOscSender: port %d is not a UDP port; OSC messages will not be sent", port);
        return;
    }
    unsigned long address = 0;
    std::string reason;
    if (!resolveHost(host, address, reason)) {
        ofLog(OF_LOG_ERROR, "ofxOscSender: cannot resolve host \"%s\" (%s); OSC messages will not be sent",
              host.c_str(), reason.c_str());
        return;
    }
    try {
        // The socket is built in a local and moved into the member only after Connect returns, so
        // an exception leaves the member null rather than half set up.
        auto opened = std::make_unique<UdpSocket>();
        opened->SetEnableBroadcast(true);
        opened->Connect(IpEndpointName(address, port));
        socket = std::move(opened);
    } catch (const std::exception& e) {
        ofLog(OF_LOG_ERROR, "ofxOscSender: cannot open a UDP socket to %s:%d (%s); OSC messages will not be sent",
              host.c_str(), port, e.what());
    }
}

void ofxOscSender::sendMessage(const ofxOscMessage& message) {
    if (!socket) return;
    try {
        // The buffer is sized for each message by packetSizeFor, so it grows with long string
        // arguments.
        std::vector<char> buffer(packetSizeFor(message));
        osc::OutboundPacketStream packet(buffer.data(), buffer.size());
        writePacket(packet, message);
        // Even with a large enough buffer, a long string can push the packet past one datagram;
        // such a message is logged and not sent.
        if (packet.Size() > kMaxDatagram) {
            // %.40s caps the logged address at 40 characters.
            ofLog(OF_LOG_ERROR, "ofxOscSender: message \"%.40s\" needs %zu bytes, more than one UDP datagram holds",
                  message.getAddress().c_str(), size_t(packet.Size()));
            return;
        }
        socket->Send(packet.Data(), packet.Size());
    } catch (const std::exception&) {
        // A send that fails (no receiver yet, say) is dropped; the next frame sends again.
    }
}
