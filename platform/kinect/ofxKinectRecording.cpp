#include "ofxKinectRecording.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {
// A line longer than this names no file that can be opened.
const size_t maxLineLength = 4096;
// Where the header line must end; real ones are some 20 bytes long.
const size_t maxHeaderLength = 65536;

// A regular file opened for reading, or -1; never waits on a pipe or a device.
int openRegular(const std::string& path, struct stat& info) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The bytes after the first line of a depth file, or -1 when it cannot be looked at.
long long bytesAfterHeader(const std::string& path) {
    struct stat info {};
    int fd = openRegular(path, info);
    if (fd < 0) return -1;
    std::vector<char> head(std::min<size_t>(size_t(info.st_size), maxHeaderLength));
    ssize_t got = head.empty() ? 0 : pread(fd, head.data(), head.size(), 0);
    ::close(fd);
    if (got < 0) return -1;
    if (got == 0) return 0;
    const void* lineEnd = std::memchr(head.data(), '\n', size_t(got));
    if (!lineEnd) return 0;
    return info.st_size - (static_cast<const char*>(lineEnd) - head.data() + 1);
}
}  // namespace

bool ofxKinectRecording::check(const std::string& folder) {
    depthFiles = 0;
    shortFiles = 0;
    firstShortFile.clear();
    firstShortBytes = 0;

    struct stat info {};
    int fd = openRegular(folder + "/INDEX.txt", info);
    if (fd < 0) return true;
    FILE* index = fdopen(fd, "r");
    if (!index) {
        ::close(fd);
        return true;
    }
    char buffer[maxLineLength + 2];
    while (std::fgets(buffer, sizeof buffer, index)) {
        size_t length = std::strlen(buffer);
        bool whole = length > 0 && buffer[length - 1] == '\n';
        if (!whole && !std::feof(index)) {
            // Too long for a file name: skip the rest of the line.
            int c;
            while ((c = std::fgetc(index)) != EOF && c != '\n') {
            }
            continue;
        }
        if (whole) buffer[--length] = '\0';
        if (buffer[0] != 'd') continue;
        // The name is taken as the library takes it, a carriage return included.
        const std::string name(buffer, length);
        long long bytes = bytesAfterHeader(folder + "/" + name);
        if (bytes < 0) continue;
        ++depthFiles;
        if (bytes >= frameBytes) continue;
        if (shortFiles++ == 0) {
            firstShortFile = name;
            firstShortBytes = bytes;
        }
    }
    std::fclose(index);
    return shortFiles == 0;
}
