// Checks what udpRecorder recorded from a run of the program against the ground truth of
// the scenes it tracked. Every datagram must be the program's 52-byte bundle holding one
// "strivex" message with four floats. The movie (or replay) started at an unknown moment
// of the recording, so the check first finds the start that fits the upper-arm and
// forearm directions best, with the first message within --first-within seconds of it;
// then, over the messages that fall on frames showing the whole person, the median and
// the 90th percentile of each direction's error and the median thumb error must stay
// within the given limits. With --oscdump, the values that OSC receiver printed must be
// those of the recorded bytes, message for message.
//   oscTruthCheck --datagrams FILE --truth FILE.csv [--oscdump FILE] [--min-count N]
//                 [--first-within S] [--arm MEDIAN,P90] [--hand MEDIAN,P90] [--thumb MEDIAN]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "groundTruth.h"

namespace {

// One accepted bundle: the recorder's time for it and its four floats. In order these are the
// upper-arm, forearm and hand directions, then the thumb angle, as compared at the truth rows
// below.
struct datagram {
    double time = 0;
    float values[4] = {0, 0, 0, 0};
};

// Every accepted datagram must start with exactly these 36 bytes; the four floats fill bytes 36 to
// 51.
const unsigned char expectedHead[36] = {'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0,
                                        0,   32,  's', 't', 'r', 'i', 'v', 'e', 'x', 0, ',', 'f', 'f', 'f', 'f', 0, 0, 0};

// Reassembles four big-endian bytes into a 32-bit pattern, then copies it into a float, which
// reinterprets the bits without a pointer cast.
float floatAt(const std::vector<unsigned char>& bytes, size_t offset) {
    uint32_t bits = (uint32_t(bytes[offset]) << 24) | (uint32_t(bytes[offset + 1]) << 16) |
                    (uint32_t(bytes[offset + 2]) << 8) | uint32_t(bytes[offset + 3]);
    float value;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// Smallest difference between two angles in degrees, from 0 to 180, whatever the wrap. For
// example, a = 170 and b = -170 give 340 + 540 = 880, fmod 160, minus 180 is -20, so the error is
// 20.
double angleError(double a, double b) { return std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0); }

// Nearest-rank percentile on a sorted copy (taken by value, so the caller's order is kept). For 10
// values and p = 0.9, 8.1 rounds to index 8. For 4 values and p = 0.5, lround takes 1.5 to 2. p =
// 1 gives the maximum. An empty list gives 0.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    size_t index = size_t(std::lround(p * double(values.size() - 1)));
    return values[index];
}

// Each line is "time length hex". Hex is read two digits at a time, and a lone trailing digit is
// dropped. The size checks come before memcmp, so it only ever reads 52 bytes. A bad line is
// reported and skipped, but reading goes on so every bad line is listed. The result is false if
// any line failed.
bool readDatagrams(const std::string& path, std::vector<datagram>& out) {
    std::ifstream in(path);
    if (!in) {
        std::printf("FAIL cannot read %s\n", path.c_str());
        return false;
    }
    std::string line;
    int number = 0;
    bool ok = true;
    while (std::getline(in, line)) {
        number++;
        std::istringstream fields(line);
        double time = 0;
        size_t length = 0;
        std::string hex;
        fields >> time >> length >> hex;
        std::vector<unsigned char> bytes;
        for (size_t i = 0; i + 1 < hex.size(); i += 2) bytes.push_back((unsigned char)std::stoi(hex.substr(i, 2), nullptr, 16));
        if (bytes.size() != length || length != 52 || std::memcmp(bytes.data(), expectedHead, sizeof(expectedHead)) != 0) {
            std::printf("FAIL datagram %d is not the 52-byte strivex bundle: %zu bytes %s\n", number, length, hex.c_str());
            ok = false;
            continue;
        }
        datagram d;
        d.time = time;
        for (int k = 0; k < 4; k++) d.values[k] = floatAt(bytes, 36 + 4 * size_t(k));
        out.push_back(d);
    }
    return ok;
}

// The first line is a header and is skipped; a missing or empty file fails. The first line
// parseCsvLine rejects stops the read. A header with no rows after it also fails.
bool readTruth(const std::string& path, std::vector<scenes::groundTruthRow>& rows) {
    std::ifstream in(path);
    std::string line;
    if (!in || !std::getline(in, line)) {
        std::printf("FAIL cannot read %s\n", path.c_str());
        return false;
    }
    while (std::getline(in, line)) {
        scenes::groundTruthRow row;
        if (!scenes::groundTruth::parseCsvLine(line, row)) {
            std::printf("FAIL bad truth line: %s\n", line.c_str());
            return false;
        }
        rows.push_back(row);
    }
    return !rows.empty();
}

// The oscdump lines for "strivex": "<time tag> strivex ffff a b c d".
bool checkOscdump(const std::string& path, const std::vector<datagram>& datagrams) {
    std::ifstream in(path);
    std::string line;
    std::vector<std::vector<double>> printed;
    // Every line must be a strivex message with four floats. The count may be the datagram count
    // or one fewer.
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string tag, address, types;
        fields >> tag >> address >> types;
        if (address != "strivex" || types != "ffff") {
            std::printf("FAIL oscdump printed something else: %s\n", line.c_str());
            return false;
        }
        std::vector<double> values(4);
        for (double& v : values) fields >> v;
        printed.push_back(values);
    }
    // The receiver may still be draining the last datagram when the run ends.
    if (printed.size() + 1 < datagrams.size() || printed.size() > datagrams.size()) {
        std::printf("FAIL oscdump printed %zu messages for %zu datagrams\n", printed.size(), datagrams.size());
        return false;
    }
    // The i-th printed message is paired with the i-th datagram, so order matters. The tolerance
    // is 1e-5 plus a millionth of the sent value.
    for (size_t i = 0; i < printed.size(); i++) {
        for (int k = 0; k < 4; k++) {
            if (std::fabs(printed[i][size_t(k)] - datagrams[i].values[k]) > 1e-5 + 1e-6 * std::fabs(datagrams[i].values[k])) {
                std::printf("FAIL oscdump message %zu value %d: %f, sent %f\n", i, k, printed[i][size_t(k)], datagrams[i].values[k]);
                return false;
            }
        }
    }
    std::printf("oscdump printed %zu messages, values as sent\n", printed.size());
    return true;
}

// Reads "MEDIAN,P90", for example "5,12"; both numbers must be present.
bool parsePair(const char* text, double& a, double& b) { return std::sscanf(text, "%lf,%lf", &a, &b) == 2; }

}  // namespace

int main(int argc, char** argv) {
    std::string datagramPath, truthPath, oscdumpPath;
    int minCount = 1;
    double firstWithin = 6;
    // A limit of 1e9 means that measure is not checked.
    double armMedian = 1e9, armP90 = 1e9, handMedian = 1e9, handP90 = 1e9, thumbMedian = 1e9;
    // Options come as name and value pairs. A name left without a value at the end is ignored. An
    // unknown name or a malformed pair exits with code 2.
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i];
        const char* value = argv[i + 1];
        bool ok = true;
        if (name == "--datagrams") datagramPath = value;
        else if (name == "--truth") truthPath = value;
        else if (name == "--oscdump") oscdumpPath = value;
        else if (name == "--min-count") minCount = std::atoi(value);
        else if (name == "--first-within") firstWithin = std::atof(value);
        else if (name == "--arm") ok = parsePair(value, armMedian, armP90);
        else if (name == "--hand") ok = parsePair(value, handMedian, handP90);
        else if (name == "--thumb") thumbMedian = std::atof(value);
        else ok = false;
        if (!ok) {
            std::fprintf(stderr, "oscTruthCheck: bad option %s %s\n", name.c_str(), value);
            return 2;
        }
    }
    // Exit codes: 2 for usage errors, 1 for failed checks, 0 for a pass.
    if (datagramPath.empty() || truthPath.empty()) {
        std::fprintf(stderr, "usage: oscTruthCheck --datagrams FILE --truth FILE.csv [options]\n");
        return 2;
    }

    std::vector<datagram> datagrams;
    std::vector<scenes::groundTruthRow> truth;
    bool ok = readDatagrams(datagramPath, datagrams);
    // readTruth comes first in the condition, so it runs even when the datagrams failed, and both
    // files' problems are printed.
    ok = readTruth(truthPath, truth) && ok;
    if (!ok) return 1;
    std::printf("%zu datagrams, all 52-byte strivex bundles\n", datagrams.size());
    // With the default minCount of 1, this also makes sure datagrams.front() below has an element.
    if (int(datagrams.size()) < minCount) {
        std::printf("FAIL fewer than %d datagrams\n", minCount);
        return 1;
    }
    if (!oscdumpPath.empty() && !checkOscdump(oscdumpPath, datagrams)) return 1;

    const double fps = 30.0;
    // Frame index at 30 per second, rounded. For example, time 12.34 with start 10.0 gives 70.2,
    // so frame 70. usable accepts only frames inside the truth table that show the whole person.
    auto frameAt = [&](double time, double start) { return long(std::lround((time - start) * fps)); };
    auto usable = [&](long frame) { return frame >= 0 && frame < long(truth.size()) && truth[size_t(frame)].whole; };

    // The start of the scenes on the recorder's clock: the first message comes within
    // firstWithin seconds of it.
    double bestStart = 0, bestCost = 1e9;
    const double first = datagrams.front().time;
    // Candidate starts run from firstWithin seconds before the first message up to it, in
    // quarter-frame steps of 1/120 s. The default 6 s gives about 721 tries.
    for (double start = first - firstWithin; start <= first; start += 1.0 / (4 * fps)) {
        std::vector<double> errors;
        for (const datagram& d : datagrams) {
            long f = frameAt(d.time, start);
            if (!usable(f)) continue;
            const scenes::groundTruthRow& row = truth[size_t(f)];
            errors.push_back(std::max(angleError(d.values[0], row.upperArmDirection), angleError(d.values[1], row.forearmDirection)));
        }
        // A candidate counts only if at least half the messages land on usable frames. Of 101
        // messages, 51 are needed.
        if (errors.size() * 2 < datagrams.size()) continue;
        // The cost is the median over messages of the worse of the upper-arm and forearm errors;
        // hand and thumb play no part in the fit. The strict comparison keeps the earliest start
        // on ties.
        double cost = percentile(errors, 0.5);
        if (cost < bestCost) {
            bestCost = cost;
            bestStart = start;
        }
    }
    // A median angle error is at most 180, so bestCost stays at 1e9 only when no candidate
    // qualified.
    if (bestCost >= 1e9) {
        std::printf("FAIL no start of the scenes puts half of the messages on frames showing the whole person\n");
        return 1;
    }

    // A second pass at the chosen start. Directions are compared with wrap, but the thumb as a
    // plain difference, since the thumb angle is sent unwrapped.
    std::vector<double> upper, forearm, hand, thumb;
    for (const datagram& d : datagrams) {
        long f = frameAt(d.time, bestStart);
        if (!usable(f)) continue;
        const scenes::groundTruthRow& row = truth[size_t(f)];
        upper.push_back(angleError(d.values[0], row.upperArmDirection));
        forearm.push_back(angleError(d.values[1], row.forearmDirection));
        hand.push_back(angleError(d.values[2], row.handDirection));
        thumb.push_back(std::fabs(d.values[3] - row.thumbOsc));
    }
    std::printf("scenes start %.3f s after the recorder, first message %.2f s into them; %zu messages on frames "
                "showing the whole person\n",
                bestStart, first - bestStart, upper.size());
    // errors refers to the vectors above, which outlive the array.
    struct measure {
        const char* name;
        const std::vector<double>& errors;
        double medianLimit, p90Limit;
    };
    // The thumb's p90 limit of 1e9 means only its median is checked.
    const measure measures[] = {{"upper arm", upper, armMedian, armP90},
                                {"forearm", forearm, armMedian, armP90},
                                {"hand", hand, handMedian, handP90},
                                {"thumb", thumb, thumbMedian, 1e9}};
    for (const measure& m : measures) {
        const double median = percentile(m.errors, 0.5), p90 = percentile(m.errors, 0.9);
        // The maximum is only printed, never checked against a limit.
        const double worst = percentile(m.errors, 1.0);
        const bool pass = median <= m.medianLimit && p90 <= m.p90Limit;
        std::printf("%s %-9s error median %6.2f  p90 %6.2f  max %6.2f degrees", pass ? "ok  " : "FAIL", m.name, median, p90, worst);
        if (m.p90Limit < 1e9) {
            std::printf("  (limits %.1f, %.1f)", m.medianLimit, m.p90Limit);
        } else if (m.medianLimit < 1e9) {
            std::printf("  (median limit %.1f)", m.medianLimit);
        }
        std::printf("\n");
        // ok is true on reaching here, so the result passes only if every measure passes, and all
        // four lines are still printed.
        ok = ok && pass;
    }
    return ok ? 0 : 1;
}
