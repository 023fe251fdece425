#pragma once

#include <cstddef>
#include <string>

#include "ofBuffer.h"

// The most the program reads of any file it takes in whole (settings, destination, interface
// listing): some 300 times its settings file, small enough that a stray large file cannot stall it.
const size_t ofReadLimitBytes = size_t(1) << 20;

// Reads a whole file; relative names resolve in the data folder. A missing or
// unreadable file, or one above ofReadLimitBytes, gives an empty buffer and no
// message; a node that is not a regular file is refused as ofReadRegularFile says.
// The binary flag changes nothing on this system (files are read byte for byte either way).
ofBuffer ofBufferFromFile(const std::string& path, bool binary = false);

// Reads the whole of the regular file at the path (used as it is) when it holds at most
// maxBytes. The file is opened without blocking, so a FIFO or a device in its place cannot
// stall the program; such a node is refused with one error line naming it. A missing,
// unreadable or larger file is refused without a word.
bool ofReadRegularFile(const std::string& path, size_t maxBytes, std::string& content);

// True when the path (used as it is, links followed) names a regular file. Any other node is
// refused with one error line naming it; a missing path is refused without a word.
bool ofIsRegularFileOrReport(const std::string& path);

// Replaces the file at the path (used as it is) with the text: the text is written to a new
// file beside it, which is then renamed over the name, so a failed write leaves the old file
// whole and a link at the name is replaced, never written through. An existing node that is
// neither a regular file nor a link is left alone. The new file keeps the permissions of the
// one it replaces. False, without a word, when anything failed: the caller reports it.
bool ofReplaceFile(const std::string& path, const std::string& text);
