#pragma once

#include <cstddef>
#include <string>
#include <vector>

// A block of bytes read from or meant for a file.
class ofBuffer {
public:
    ofBuffer() = default;
    ofBuffer(const char* data, size_t size) { set(data, size); }
    explicit ofBuffer(const std::string& text) { set(text); }

    void set(const char* data, size_t size) { bytes.assign(data, data + size); }
    void set(const std::string& text) { set(text.data(), text.size()); }
    void clear() { bytes.clear(); }

    size_t size() const { return bytes.size(); }
    char* getBinaryBuffer() { return bytes.data(); }
    const char* getBinaryBuffer() const { return bytes.data(); }
    // Every byte of the buffer, embedded zeros included.
    std::string getText() const { return std::string(bytes.begin(), bytes.end()); }

private:
    std::vector<char> bytes;
};
