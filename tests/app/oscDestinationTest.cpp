// Where the OSC messages go: the interface listing, its parse and the override file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>

#include "appTestSupport.h"
#include "ofFileUtils.h"
#include "ofxXmlSettings.h"
#include "oscDestination.h"

namespace {

// One listing parse case: what is printed when the case fails, the text given to hostFromListing,
// and the host it must return.
struct listingCase {
    const char* what;
    std::string listing;
    std::string host;
};

TEST(OscDestination, HostIsTheIPv4AddressAfterTheFirstBroadcast) {
    // The last case builds its string with an explicit length of 23, so the two NUL bytes stay
    // inside it; a plain char pointer would end the text at the first NUL.
    const listingCase cases[] = {
        {"Linux net-tools, loopback last",
         "        inet 192.168.1.17  netmask 255.255.255.0  broadcast 192.168.1.255\n"
         "        inet6 fe80::a00:27ff:fe4e:66a1  prefixlen 64  scopeid 0x20<link>\n"
         "        inet 127.0.0.1  netmask 255.0.0.0\n"
         "        inet6 ::1  prefixlen 128  scopeid 0x10<host>\n",
         "192.168.1.255"},
        {"only the last line has a broadcast, nothing but the line end after it",
         "        inet 127.0.0.1  netmask 255.0.0.0\n"
         "        inet 10.0.0.7  netmask 255.255.255.0  broadcast 10.0.0.255\n",
         "10.0.0.255"},
        {"two interfaces with broadcasts: the first one only, without the lines after it",
         "        inet 10.1.2.3  netmask 255.255.0.0  broadcast 10.1.255.255\n"
         "        inet 127.0.0.1  netmask 255.0.0.0\n"
         "        inet 172.17.0.1  netmask 255.255.0.0  broadcast 172.17.255.255\n",
         "10.1.255.255"},
        {"BSD form with a hexadecimal mask, tabs and CR LF",
         "\tinet 10.0.0.5 netmask 0xffffff00 broadcast\t10.0.0.255\r\n", "10.0.0.255"},
        {"no interface with a broadcast address", "        inet 127.0.0.1  netmask 255.0.0.0\n", "127.0.0.1"},
        {"empty output", "", "127.0.0.1"},
        {"broadcast is the last word", "inet 10.0.0.7 broadcast\n", "127.0.0.1"},
        {"the word after broadcast is not an IPv4 address", "inet6 fe80::1 broadcast fe80::ff\n", "127.0.0.1"},
        {"an octet out of range", "inet 10.0.0.7 broadcast 300.0.0.255\n", "127.0.0.1"},
        {"a host name is not taken", "broadcast localhost\n", "127.0.0.1"},
        {"the word glued to more text", "broadcast 10.0.0.255/24\n", "127.0.0.1"},
        {"the word glued to NUL bytes", std::string("broadcast 10.0.0.255\0\0\n", 23), "127.0.0.1"},
    };
    for (const listingCase& c : cases) {
        // The case's own text follows any mismatch, so a failing rule can be told apart from the
        // others.
        EXPECT_EQ(oscDestination::hostFromListing(c.listing), c.host) << c.what;
    }
}

// runCommand returns a command's standard output as a string. Stdout is captured around all four
// calls, and one line of the test's own is printed after them. printed equal to "still here\n"
// then shows that no command wrote to the process's own standard output.
TEST(OscDestination, CommandOutputIsCapturedWithoutTouchingStandardOutput) {
    testing::internal::CaptureStdout();
    const std::string output = oscDestination::runCommand("printf 'inet 1.2.3.4\\nbroadcast 1.2.3.255\\n'");
    // A 100000-byte output has to come back whole and in order.
    const std::string big = oscDestination::runCommand("head -c 100000 /dev/zero | tr '\\0' x");
    // A command that fails and prints nothing gives an empty string, not an error.
    const std::string failed = oscDestination::runCommand("exit 3");
    // A command that never stops printing is cut off at the read limit.
    const std::string endless = oscDestination::runCommand("yes");
    std::cout << "still here" << std::endl;
    const std::string printed = testing::internal::GetCapturedStdout();

    EXPECT_EQ(output, "inet 1.2.3.4\nbroadcast 1.2.3.255\n");
    EXPECT_EQ(big, std::string(100000, 'x'));
    EXPECT_EQ(failed, "");
    EXPECT_EQ(endless.size(), ofReadLimitBytes);
    EXPECT_EQ(printed, "still here\n");
}

// The listing replaces whatever link is at its name, never the file behind it, and a FIFO there
// blocks nothing: the parse goes on without it.
TEST(OscDestination, TheListingFileReplacesALinkAndNeverBlocks) {
    // discover reads and writes ip.txt inside this temporary data folder, which is removed with
    // it.
    appTest::dataFolder data;
    namespace fs = std::filesystem;
    // A real settings file that a link will point at; it must read the same after discover has run
    // through the link.
    const std::string settings = "<clipMax>\n    <val_0>150</val_0>\n</clipMax>\n";
    data.write("controlPanelSettings.xml", settings);
    // A named pipe: opening it waits for a reader or writer on the other end, so writing the
    // listing into it must not be tried.
    ASSERT_EQ(mkfifo((data.path / "fifo").c_str(), 0600), 0);
    // The listing is produced once with the same command discover uses, so each round can compare
    // ip.txt against it.
    const std::string listing = oscDestination::runCommand(oscDestination::listingCommand);
    // Three link targets: a regular file in the folder (a relative target), a device with endless
    // output, and the FIFO. Each round recreates ip.txt as a symlink to the target. After
    // discover, ip.txt must be a plain file holding the listing.
    for (const char* target : {"controlPanelSettings.xml", "/dev/zero", "fifo"}) {
        fs::remove(data.path / "ip.txt");
        fs::create_symlink(target, data.path / "ip.txt");
        std::string host;
        int port = 0;
        oscDestination::discover(host, port);
        EXPECT_FALSE(fs::is_symlink(data.path / "ip.txt")) << target;
        EXPECT_EQ(data.read("ip.txt"), listing) << target;
    }
    // Neither link target was written through: the settings text is unchanged and the FIFO is
    // still a FIFO.
    EXPECT_EQ(data.read("controlPanelSettings.xml"), settings);
    EXPECT_TRUE(fs::is_fifo(data.path / "fifo"));

    // Now the FIFO itself sits at the name, not a link to it, so the name holds a file that is not
    // regular.
    fs::remove(data.path / "ip.txt");
    fs::rename(data.path / "fifo", data.path / "ip.txt");
    std::string host;
    int port = 0;
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // discover has to return rather than block. It reports the failed write on stdout and the
    // reason on stderr.
    oscDestination::discover(host, port);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("could not write"), std::string::npos) << printed;
    EXPECT_NE(logged.find("ip.txt is not a regular file"), std::string::npos) << logged;
    // The host is the fallback even though the machine's interfaces may have broadcast addresses.
    EXPECT_EQ(host, "127.0.0.1");
}

// The listing's lines with "inet" go to the file, which replaces what was there.
TEST(OscDestination, DiscoverWritesTheListingAndReadsItBack) {
    appTest::dataFolder data;
    // While this object lives, a fake ifconfig first on PATH prints the listing. That listing has
    // the loopback interface first and eth0 second.
    appTest::fixedInterfaceListing listing(appTest::documentationListing());
    // Text longer than the listing checks that the file is truncated, not overwritten in place
    // with old bytes left at its end.
    data.write("ip.txt", "stale text from an earlier start that is longer than the listing could be ...");
    std::string host = "unset";
    int port = 0;
    oscDestination::discover(host, port);

    // Only the two lines holding "inet" are kept, in listing order. The flags, ether and loop
    // lines are dropped.
    EXPECT_EQ(data.read("ip.txt"),
              "        inet 127.0.0.1  netmask 255.0.0.0\n"
              "        inet 192.0.2.17  netmask 255.255.255.0  broadcast 192.0.2.255\n");
    // The broadcast address on eth0's inet line.
    EXPECT_EQ(host, "192.0.2.255");
    // The port discover gives when nothing overrides it; the unwritable-file test below expects
    // the same.
    EXPECT_EQ(port, 9555);
}

TEST(OscDestination, UnwritableListingFileIsReportedAndTheParseGoesOn) {
    // No fake listing is set up here, so the machine's own command runs; the host is still
    // expected to be the fallback.
    appTest::dataFolder data;
    // A folder in the file's place cannot be opened for writing.
    std::filesystem::create_directory(data.path / "ip.txt");
    std::string host, output;
    int port = 0;
    testing::internal::CaptureStdout();
    oscDestination::discover(host, port);
    output = testing::internal::GetCapturedStdout();
    EXPECT_NE(output.find("could not write"), std::string::npos) << output;
    EXPECT_EQ(host, "127.0.0.1");
    EXPECT_EQ(port, 9555);
}

// One override case: the oscIP.xml text, the host and port expected afterwards, and whether a
// warning naming oscIP.xml must be printed.
struct overrideCase {
    const char* what;
    std::string xml;
    std::string host;
    int port;
    bool warning;
};

TEST(OscDestination, OverrideFileReplacesWhatItHoldsAndKeepsTheRest) {
    const overrideCase cases[] = {
        {"both", "<ip>127.0.0.1</ip><port>9000</port>", "127.0.0.1", 9000, false},
        {"port only", "<port>9000</port>", "10.0.0.255", 9000, false},
        {"ip only", "<ip>127.0.0.1</ip>", "127.0.0.1", 9555, false},
        {"a host name", "<ip>localhost</ip>", "localhost", 9555, false},
        {"neither", "<other>1</other>", "10.0.0.255", 9555, false},
        {"lowest and highest ports", "<port>1</port>", "10.0.0.255", 1, false},
        {"highest port", "<port>65535</port>", "10.0.0.255", 65535, false},
        {"port 0", "<port>0</port>", "10.0.0.255", 9555, true},
        {"port past 65535", "<port>65536</port>", "10.0.0.255", 9555, true},
        {"negative port", "<port>-9000</port>", "10.0.0.255", 9555, true},
        {"port that is not a number", "<port>osc</port>", "10.0.0.255", 9555, true},
        {"empty port", "<ip>127.0.0.1</ip><port></port>", "127.0.0.1", 9555, true},
        {"empty ip", "<ip></ip><port>9000</port>", "10.0.0.255", 9000, true},
        {"blank ip", "<ip>   </ip>", "10.0.0.255", 9555, true},
    };
    for (const overrideCase& c : cases) {
        SCOPED_TRACE(c.what);
        ofxXmlSettings xml;
        // The text is parsed straight into the document. The assertion keeps a malformed case text
        // from looking like an applyOverride failure.
        xml.doc.Parse(c.xml.c_str());
        ASSERT_FALSE(xml.doc.Error()) << c.xml;
        // The values every case starts from; unchanged values in the expectations are these.
        std::string host = "10.0.0.255";
        int port = 9555;
        testing::internal::CaptureStdout();
        oscDestination::applyOverride(xml, host, port);
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_EQ(host, c.host);
        EXPECT_EQ(port, c.port);
        EXPECT_EQ(output.find("warning: oscIP.xml") != std::string::npos, c.warning) << output;
    }
}

}  // namespace
