#pragma once

#include <string>

#include "ofBuffer.h"

// Reads a whole file; relative names resolve in the data folder. A missing or
// unreadable file gives an empty buffer and no message. The binary flag changes
// nothing on this system (files are read byte for byte either way).
ofBuffer ofBufferFromFile(const std::string& path, bool binary = false);
