#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ofUtils.h"

// A fresh data folder for the life of a test; the previous one comes back afterwards.
class temporaryDataFolder {
public:
    std::filesystem::path path;

    explicit temporaryDataFolder(const std::string& parent = "/tmp") : oldRoot(ofGetDataPathRoot()) {
        std::string pattern = parent + "/controlPanelDataXXXXXX";
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
        ofSetDataPathRoot(path.string());
    }
    ~temporaryDataFolder() {
        ofSetDataPathRoot(oldRoot);
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    temporaryDataFolder(const temporaryDataFolder&) = delete;
    temporaryDataFolder& operator=(const temporaryDataFolder&) = delete;

private:
    std::string oldRoot;
};
