// Bytes as the interface listing and as "oscIP.xml", through the start-up's destination
// code: the host from the listing, then the file's override. Whatever the bytes, the
// sender gets a host (the fallback or a dotted IPv4 address from a listing; an override's
// text trimmed) and a port within 1..65535.
#include <arpa/inet.h>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "fuzzCheck.h"
#include "fuzzDataFolder.h"
#include "ofLog.h"
#include "ofxXmlSettings.h"
#include "oscDestination.h"

namespace {

bool isIPv4(const std::string& text) {
    in_addr address;
    return text.find('\0') == std::string::npos && inet_pton(AF_INET, text.c_str(), &address) == 1;
}

bool isSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    ofSetLogLevel(OF_LOG_SILENT);
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    std::string host = oscDestination::hostFromListing(bytes);
    fuzzCheck::require(host == oscDestination::fallbackHost || isIPv4(host),
                       "the listing gave a host that is neither the fallback nor an IPv4 address");
    int port = oscDestination::defaultPort;

    {
        std::ofstream out(fuzzDataFolder::path() / oscDestination::overrideFile, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    ofxXmlSettings overrides;
    if (overrides.loadFile(oscDestination::overrideFile)) oscDestination::applyOverride(overrides, host, port);
    fuzzCheck::require(!host.empty(), "the destination host is empty");
    fuzzCheck::require(!isSpace(host.front()) && !isSpace(host.back()), "the destination host is not trimmed");
    fuzzCheck::require(host.find('\0') == std::string::npos, "the destination host holds a NUL byte");
    fuzzCheck::require(port >= 1 && port <= 65535, "the destination port is outside 1..65535");
    return 0;
}
