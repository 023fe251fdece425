#include "ofUtils.h"

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {
std::string executableFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fs::current_path(ec).string();
    return exe.parent_path().string();
}

std::string& dataRoot() {
    static std::string root = (fs::path(executableFolder()) / "data").string() + "/";
    return root;
}
}  // namespace

void ofSetDataPathRoot(const std::string& root) {
    dataRoot() = root;
    if (!dataRoot().empty() && dataRoot().back() != '/') dataRoot() += '/';
}

std::string ofGetDataPathRoot() { return dataRoot(); }

std::string ofToDataPath(const std::string& path, bool makeAbsolute) {
    if (!path.empty() && path.front() == '/') return path;
    std::string full = dataRoot() + path;
    if (!makeAbsolute) return full;
    std::error_code ec;
    fs::path absolute = fs::absolute(full, ec);
    return ec ? full : absolute.lexically_normal().string();
}
