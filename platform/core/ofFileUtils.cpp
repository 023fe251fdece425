#include "ofFileUtils.h"

#include <cstdio>
#include <vector>

#include "ofUtils.h"

ofBuffer ofBufferFromFile(const std::string& path, bool /*binary*/) {
    std::FILE* file = std::fopen(ofToDataPath(path).c_str(), "rb");
    if (!file) return ofBuffer();
    std::vector<char> bytes;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof(chunk), file)) > 0) bytes.insert(bytes.end(), chunk, chunk + got);
    // A read error (a folder, a failing device) gives no partial data.
    bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return ofBuffer();
    return ofBuffer(bytes.data(), bytes.size());
}
