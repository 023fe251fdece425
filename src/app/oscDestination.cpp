#include "oscDestination.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstdio>
#include <iostream>

#include "ofFileUtils.h"
#include "ofUtils.h"
#include "ofxXmlSettings.h"

const char* const oscDestination::listingCommand = "ifconfig |grep inet";
const char* const oscDestination::listingFile = "ip.txt";
const char* const oscDestination::overrideFile = "oscIP.xml";
const char* const oscDestination::fallbackHost = "127.0.0.1";

namespace {

// The whole text: inet_pton would stop at a NUL byte and pass an address with more after it.
bool isIPv4(const std::string& text) {
    in_addr address;
    return text.find('\0') == std::string::npos && inet_pton(AF_INET, text.c_str(), &address) == 1;
}

// The element's text with white space trimmed off; empty for an element with no text.
std::string trimmedText(const TiXmlElement* element) {
    const char* text = element->GetText();
    return ofTrim(text ? text : "");
}

}  // namespace

std::string oscDestination::runCommand(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return output;
    char buffer[4096];
    size_t got;
    // Past the limit the rest is dropped; closing the pipe ends a command that prints on.
    while (output.size() < ofReadLimitBytes && (got = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        output.append(buffer, std::min(got, ofReadLimitBytes - output.size()));
    }
    pclose(pipe);
    return output;
}

std::string oscDestination::hostFromListing(const std::string& listing) {
    const std::string marker = "broadcast";
    size_t at = listing.find(marker);
    if (at == std::string::npos) return fallbackHost;
    size_t start = at + marker.size();
    while (start < listing.size() && ofIsWhiteSpace(listing[start])) start++;
    size_t end = start;
    while (end < listing.size() && !ofIsWhiteSpace(listing[end])) end++;
    std::string word = listing.substr(start, end - start);
    return isIPv4(word) ? word : fallbackHost;
}

void oscDestination::discover(std::string& host, int& port) {
    const std::string listing = runCommand(listingCommand);
    const std::string path = ofToDataPath(listingFile);
    // Replaced, never written through: a link or a FIFO at the name must not take the listing.
    if (!ofReplaceFile(path, listing)) std::cout << "could not write " << path << std::endl;
    host = hostFromListing(ofBufferFromFile(listingFile).getText());
    port = defaultPort;
}

void oscDestination::applyOverride(const ofxXmlSettings& xml, std::string& host, int& port) {
    if (const TiXmlElement* ip = xml.doc.FirstChildElement("ip")) {
        std::string value = trimmedText(ip);
        if (value.empty()) {
            std::cout << "warning: " << overrideFile << ": the ip element is empty, keeping " << host << std::endl;
        } else {
            host = value;
        }
    }
    if (const TiXmlElement* portElement = xml.doc.FirstChildElement("port")) {
        std::string text = trimmedText(portElement);
        int value = xml.getValue("port", 0);
        if (text.empty()) {
            std::cout << "warning: " << overrideFile << ": the port element is empty, keeping " << port << std::endl;
        } else if (value < 1 || value > 65535) {
            std::cout << "warning: " << overrideFile << ": port \"" << text << "\" is not within 1..65535, keeping "
                      << port << std::endl;
        } else {
            port = value;
        }
    }
}
