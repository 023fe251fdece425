/*
 * Implements the whole-file read and the file replacement on POSIX calls. A read opens the path
 * without blocking, checks with fstat that the node is a regular file within the size limit, then
 * reads in chunks until end of file or until the limit is passed. Any failure empties the output.
 * A replacement writes into a new temporary file beside the target, copies the old permission
 * bits, syncs, and renames the temporary over the target. It removes the temporary when any step
 * fails.
 */
#include "ofFileUtils.h"

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ofLog.h"
#include "ofUtils.h"

namespace {
void reportNotRegular(const std::string& path) {
    ofLog(OF_LOG_ERROR, "%s is not a regular file; leaving it alone", path.c_str());
}

// A write may take fewer bytes than asked, hence the loop. An interrupted call is retried; any
// other error gives false, possibly after part of the text went out.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    return true;
}

// Reads to the end of the file, or until more than maxBytes arrived.
bool readAtMost(int fd, size_t maxBytes, std::string& content) {
    content.clear();
    // Content can grow to just under one chunk past maxBytes before the check below refuses it.
    char chunk[65536];
    while (true) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A read of zero bytes marks end of file.
        if (n == 0) return true;
        content.append(chunk, size_t(n));
        // The file may have grown since it was measured.
        if (content.size() > maxBytes) return false;
    }
}
}  // namespace

bool ofReadRegularFile(const std::string& path, size_t maxBytes, std::string& content) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info;
    bool ok = ::fstat(fd, &info) == 0;
    if (ok && !S_ISREG(info.st_mode)) {
        reportNotRegular(path);
        ok = false;
    }
    // Short-circuiting means readAtMost runs only when fstat succeeded, the node is regular and
    // its measured size fits the limit.
    ok = ok && uintmax_t(info.st_size) <= maxBytes && readAtMost(fd, maxBytes, content);
    ::close(fd);
    // A refusal leaves content empty even when a partial read had already filled it.
    if (!ok) content.clear();
    return ok;
}

ofBuffer ofBufferFromFile(const std::string& path, bool /*binary*/) {
    std::string content;
    // A refused file gives the same empty buffer as an empty file, so callers cannot tell the two
    // apart.
    if (!ofReadRegularFile(ofToDataPath(path), ofReadLimitBytes, content)) return ofBuffer();
    return ofBuffer(content);
}

bool ofIsRegularFileOrReport(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) != 0) return false;
    if (S_ISREG(info.st_mode)) return true;
    reportNotRegular(path);
    return false;
}

bool ofReplaceFile(const std::string& path, const std::string& text) {
    struct stat existing;
    bool exists = ::lstat(path.c_str(), &existing) == 0;
    // lstat, unlike stat, sees a link at the name as the link itself rather than its target.
    if (exists && !S_ISREG(existing.st_mode) && !S_ISLNK(existing.st_mode)) return false;
    // A link's own mode says nothing; the new file gets the default one.
    bool keepMode = exists && S_ISREG(existing.st_mode);

    static unsigned counter = 0;
    std::string temporary;
    int fd = -1;
    // The pid and counter give each attempt a new name. O_EXCL and O_NOFOLLOW make open fail
    // instead of reusing an existing file or following a link at that name, and such a clash
    // (EEXIST) moves on to the next name.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = writeAll(fd, text);
    // Only the permission bits are copied; the file-type bits of st_mode are masked off.
    if (ok && keepMode) ok = ::fchmod(fd, existing.st_mode & 07777) == 0;
    if (ok) ok = ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    // The rename runs only after the data is synced and the file closed, so the name holds either
    // the old file or the complete new one.
    if (ok) ok = std::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}
