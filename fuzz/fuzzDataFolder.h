#pragma once

#include <sys/stat.h>

#include <filesystem>

#include "temporaryDataFolder.h"

// The data folder of a fuzz target: one for the whole run, made at the first call and
// removed at exit. Memory-backed where /dev/shm exists, since every settings save syncs
// its file to disk.
class fuzzDataFolder {
public:
    static const std::filesystem::path& path() {
        struct stat info;
        static const temporaryDataFolder folder(stat("/dev/shm", &info) == 0 && S_ISDIR(info.st_mode) ? "/dev/shm"
                                                                                                      : "/tmp");
        return folder.path;
    }
};
