#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "temporaryDataFolder.h"

namespace appTest {

// The test's data folder with file helpers.
class dataFolder : public temporaryDataFolder {
public:
    void write(const std::string& name, const std::string& text) const {
        std::ofstream out(path / name, std::ios::binary | std::ios::trunc);
        out << text;
    }
    std::string read(const std::string& name) const {
        std::ifstream in(path / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
};

// An interface listing of the test's own: while it lives, an "ifconfig" that prints it comes
// first on PATH, so the listing command sees it in place of the machine's interfaces.
class fixedInterfaceListing {
public:
    explicit fixedInterfaceListing(const std::string& listing) {
        const char* path = std::getenv("PATH");
        oldPath = path ? path : "";
        char pattern[] = "/tmp/strivexListingXXXXXX";
        if (mkdtemp(pattern) == nullptr) return;
        folder = pattern;
        {
            std::ofstream out(folder / "ifconfig", std::ios::binary | std::ios::trunc);
            out << "#!/bin/sh\ncat <<'END_OF_LISTING'\n" << listing << "END_OF_LISTING\n";
        }
        std::filesystem::permissions(folder / "ifconfig", std::filesystem::perms::owner_all);
        setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    }
    ~fixedInterfaceListing() {
        setenv("PATH", oldPath.c_str(), 1);
        std::error_code ec;
        if (!folder.empty()) std::filesystem::remove_all(folder, ec);
    }
    fixedInterfaceListing(const fixedInterfaceListing&) = delete;
    fixedInterfaceListing& operator=(const fixedInterfaceListing&) = delete;

private:
    std::filesystem::path folder;
    std::string oldPath;
};

// A listing as net-tools prints it, of a documentation-range interface and the loopback
// one; its only broadcast address is 192.0.2.255, on its last line.
inline const char* documentationListing() {
    return "lo: flags=73<UP,LOOPBACK,RUNNING>  mtu 65536\n"
           "        inet 127.0.0.1  netmask 255.0.0.0\n"
           "        loop  txqueuelen 1000  (Local Loopback)\n"
           "eth0: flags=4163<UP,BROADCAST,RUNNING,MULTICAST>  mtu 1500\n"
           "        ether 02:00:00:00:00:01  txqueuelen 1000  (Ethernet)\n"
           "        inet 192.0.2.17  netmask 255.255.255.0  broadcast 192.0.2.255\n";
}

// A UDP socket bound to a free port on the loopback address.
class loopbackReceiver {
public:
    int port = 0;

    loopbackReceiver() {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) return;
        socklen_t length = sizeof(address);
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
    }
    ~loopbackReceiver() {
        if (fd >= 0) close(fd);
    }
    loopbackReceiver(const loopbackReceiver&) = delete;
    loopbackReceiver& operator=(const loopbackReceiver&) = delete;

    // Every datagram that arrives within the wait, one vector of bytes each.
    std::vector<std::vector<uint8_t>> receive(int waitMilliseconds = 50) {
        std::vector<std::vector<uint8_t>> datagrams;
        pollfd entry{fd, POLLIN, 0};
        while (fd >= 0 && poll(&entry, 1, waitMilliseconds) > 0) {
            std::vector<uint8_t> bytes(65536);
            ssize_t got = recv(fd, bytes.data(), bytes.size(), 0);
            if (got < 0) break;
            bytes.resize(size_t(got));
            datagrams.push_back(bytes);
        }
        return datagrams;
    }

private:
    int fd = -1;
};

// The OSC float at a byte offset (big-endian).
inline float floatAt(const std::vector<uint8_t>& bytes, size_t offset) {
    uint32_t bits = (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
                    (uint32_t(bytes[offset + 2]) << 8) | uint32_t(bytes[offset + 3]);
    float value;
    static_assert(sizeof(value) == sizeof(bits), "32-bit floats");
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

}  // namespace appTest
