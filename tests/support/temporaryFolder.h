#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

// A fresh folder under /tmp for the life of a test, removed with everything in it.
class temporaryFolder {
public:
    std::filesystem::path path;

    explicit temporaryFolder(const std::string& tag) {
        std::string pattern = "/tmp/" + tag + "XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~temporaryFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    temporaryFolder(const temporaryFolder&) = delete;
    temporaryFolder& operator=(const temporaryFolder&) = delete;

    void write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path / name, std::ios::binary) << bytes;
    }
};
