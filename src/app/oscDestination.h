#pragma once

#include <string>

class ofxXmlSettings;

// Where the OSC messages go: by default the local network's broadcast address as the
// interface listing shows it, port 9555; an optional file with top-level `ip` and `port`
// overrides both.
class oscDestination {
public:
    static const char* const listingCommand;  // "ifconfig |grep inet"
    static const char* const listingFile;     // "ip.txt", in the data folder
    static const char* const overrideFile;    // "oscIP.xml", in the data folder
    static const char* const fallbackHost;    // "127.0.0.1"
    static const int defaultPort = 9555;

    // Runs a shell command with its output captured through a pipe (the program's own
    // standard output is never touched); empty when the command prints nothing or cannot start.
    static std::string runCommand(const std::string& command);

    // The first whitespace-delimited word after the first "broadcast" of an interface
    // listing, when it is a dotted IPv4 address; otherwise the fallback host.
    static std::string hostFromListing(const std::string& listing);

    // Runs the listing command, writes its output to the listing file (a file that cannot
    // be written is reported and the file is read as it is), then reads the file back:
    // the host from it and the default port.
    static void discover(std::string& host, int& port);

    // The document's top-level `ip` and `port` replace host and port. An element that is
    // absent changes nothing; one that is empty, or a port outside 1..65535, keeps the
    // value found before it and prints a warning.
    static void applyOverride(const ofxXmlSettings& xml, std::string& host, int& port);
};
