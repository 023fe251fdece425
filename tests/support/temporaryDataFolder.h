#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ofUtils.h"

// A fresh data folder for the life of a test; the previous one comes back afterwards.
class temporaryDataFolder {
public:
    std::filesystem::path path;

    temporaryDataFolder() : oldRoot(ofGetDataPathRoot()) {
        char pattern[] = "/tmp/controlPanelDataXXXXXX";
        if (mkdtemp(pattern) != nullptr) path = pattern;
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
