#pragma once

#include "ofxOscMessage.h"

#include <memory>
#include <string>

class UdpSocket;

// Sends OSC messages over UDP, each one alone in a bundle with the time tag
// "immediately". A sender that is not set up, or whose set-up failed, sends
// nothing; no failure leaves it as an exception.
class ofxOscSender {
public:
    ofxOscSender();
    ~ofxOscSender();
    ofxOscSender(const ofxOscSender&) = delete;
    ofxOscSender& operator=(const ofxOscSender&) = delete;

    // Drops any previous socket, resolves the host by name and connects a UDP
    // socket (broadcasting allowed) to host and port. A host that does not
    // resolve, a port outside 1 to 65535 or a socket that cannot be opened or
    // connected logs one error and leaves the sender without a socket.
    void setup(const std::string& host, int port);

    // One datagram per message; a failed send is dropped silently.
    void sendMessage(const ofxOscMessage& message);

private:
    std::unique_ptr<UdpSocket> socket;
};
