// Records every UDP datagram that reaches a loopback port, with its arrival time and its
// bytes in hexadecimal, one line each, and passes each one on unchanged to a second
// loopback port (where an OSC receiver listens) when asked.
//   udpRecorder --port P --out FILE [--forward P2] [--ready FILE] [--seconds S]
// Ends on SIGTERM or SIGINT, or after S seconds (default 600).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The flag is a volatile sig_atomic_t so that the signal handler may set it and the receive loop
// sees the change. The loop reads it before each poll.
volatile std::sig_atomic_t stopRequested = 0;
void requestStop(int) { stopRequested = 1; }

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(uint16_t(port));
    return address;
}

// Exit status 2 marks bad arguments, set apart from status 1 for a socket or file that cannot be
// opened.
int usage() {
    std::fprintf(stderr, "usage: udpRecorder --port P --out FILE [--forward P2] [--ready FILE] [--seconds S]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 0, forward = 0;
    double seconds = 600;
    std::string outPath, readyPath;
    // Arguments are read as name and value pairs. Any name other than the five known ones ends the
    // program through usage.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--port") port = std::atoi(value.c_str());
        else if (name == "--forward") forward = std::atoi(value.c_str());
        else if (name == "--out") outPath = value;
        else if (name == "--ready") readyPath = value;
        else if (name == "--seconds") seconds = std::atof(value.c_str());
        else return usage();
    }
    // An even argc means an odd count of arguments after the program's name, so one name is left
    // without a value. A forward port of 0, the default, means nothing is passed on.
    if (argc % 2 == 0 || port <= 0 || port > 65535 || outPath.empty() || forward < 0 || forward > 65535) return usage();

    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);

    int in = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopback(port);
    if (in < 0 || bind(in, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        std::fprintf(stderr, "udpRecorder: cannot bind 127.0.0.1:%d: %s\n", port, std::strerror(errno));
        return 1;
    }
    // The sending socket exists only when a forward port was given. forwardAddress is built in
    // every case but is used only when out is open.
    int out = forward > 0 ? socket(AF_INET, SOCK_DGRAM, 0) : -1;
    sockaddr_in forwardAddress = loopback(forward);

    FILE* log = std::fopen(outPath.c_str(), "w");
    if (log == nullptr) {
        std::fprintf(stderr, "udpRecorder: cannot write %s\n", outPath.c_str());
        return 1;
    }
    // The empty ready file is made only after the port is bound and the log is open. Another
    // process can wait for it before it starts sending.
    if (!readyPath.empty()) {
        if (FILE* ready = std::fopen(readyPath.c_str(), "w")) std::fclose(ready);
    }

    const auto start = std::chrono::steady_clock::now();
    // 65536 bytes hold any UDP datagram, so recv never cuts one short.
    unsigned char buffer[65536];
    // The loop ends on SIGTERM or SIGINT, or once the elapsed time passes the limit.
    while (!stopRequested) {
        const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (elapsed > seconds) break;
        pollfd entry{in, POLLIN, 0};
        // The 100 ms timeout means the stop flag and the time limit are checked again at least
        // that often, even when nothing arrives. A signal that interrupts poll makes it return -1,
        // and the loop goes round again.
        if (poll(&entry, 1, 100) <= 0) continue;
        ssize_t got = recv(in, buffer, sizeof(buffer), 0);
        if (got < 0) continue;
        const double at = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Each line holds seconds since start with six decimals, the byte count, and the bytes as
        // two hex digits each. For example, 3 bytes 2f 61 00 received at 1.5 s give "1.500000 3
        // 2f6100".
        std::fprintf(log, "%.6f %zd ", at, got);
        for (ssize_t i = 0; i < got; i++) std::fprintf(log, "%02x", buffer[i]);
        std::fprintf(log, "\n");
        // Flushing after each line lets a reader follow the log while the recorder runs.
        std::fflush(log);
        if (out >= 0) {
            // The result of sendto is not checked, and recording goes on whether or not the
            // forward succeeds.
            sendto(out, buffer, size_t(got), 0, reinterpret_cast<sockaddr*>(&forwardAddress), sizeof(forwardAddress));
        }
    }
    std::fclose(log);
    close(in);
    if (out >= 0) close(out);
    return 0;
}
