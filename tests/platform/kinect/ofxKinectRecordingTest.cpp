// The check of a replay recording's depth files, on folders written here (no driver needed).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ofxKinectRecording.h"
#include "temporaryFolder.h"

namespace fs = std::filesystem;

namespace {
const std::string header = "P5 640 480 65535\n";
const long long frame = 640 * 480 * 2;

struct File {
    std::string name;
    std::string head;     // written first
    long long bytes = 0;  // then this many more
    bool directory = false;
};

File depth(const std::string& name, long long bytes = frame, const std::string& head = header) {
    return {name, head, bytes, false};
}

// A recording folder: its files, then its INDEX.txt.
class Folder : public temporaryFolder {
public:
    Folder() : temporaryFolder("kinectRecording") {}
    void add(const File& file) {
        if (file.directory) fs::create_directory(path / file.name);
        else write(file.name, file.head + std::string(size_t(file.bytes), '\x01'));
    }
    void index(const std::string& text) { write("INDEX.txt", text); }
};

std::string lines(const std::vector<File>& files) {
    std::string text;
    for (const File& f : files) text += f.name + "\n";
    return text;
}
}  // namespace

TEST(KinectRecording, RefusesDepthFilesShorterThanAFrame) {
    struct Case {
        const char* what;
        std::vector<File> files;
        std::string index;  // empty: one line per file
        bool replayable;
        int depthFiles, shortFiles;
        std::string firstShort;
        long long firstShortBytes;
    };
    const std::string longHead = "P5 640 480 65535 # a longer header line\n";
    const Case cases[] = {
        {"whole frames", {depth("d-1.0-1.pgm"), depth("d-1.1-2.pgm")}, "", true, 2, 0, "", 0},
        {"one byte short", {depth("d-1.0-1.pgm"), depth("d-1.1-2.pgm", frame - 1)}, "", false, 2, 1, "d-1.1-2.pgm",
         frame - 1},
        {"a longer header line before a whole frame", {depth("d-1.0-1.pgm", frame, longHead)}, "", true, 1, 0, "", 0},
        {"a frame's size in all, so the header line takes from the frame",
         {depth("d-1.0-1.pgm", frame + long(header.size()) - long(longHead.size()), longHead)}, "", false, 1, 1,
         "d-1.0-1.pgm", frame + long(header.size()) - long(longHead.size())},
        {"header line only", {depth("d-1.0-1.pgm", 0)}, "", false, 1, 1, "d-1.0-1.pgm", 0},
        {"empty file", {depth("d-1.0-1.pgm", 0, "")}, "", false, 1, 1, "d-1.0-1.pgm", 0},
        {"no line end at all", {depth("d-1.0-1.pgm", frame + 100, "")}, "", false, 1, 1, "d-1.0-1.pgm", 0},
        {"every short one counted, the first named",
         {depth("d-1.0-1.pgm"), depth("d-1.1-2.pgm", 100), depth("d-1.2-3.pgm"), depth("d-1.3-4.pgm", 5)}, "", false,
         4, 2, "d-1.1-2.pgm", 100},
        {"accelerometer and colour files are not depth frames",
         {depth("a-1.0-1.dump", 2, ""), depth("r-1.0-1.ppm", 3, "P6 640 480 255\n"), depth("d-1.0-2.pgm")}, "", true,
         1, 0, "", 0},
        {"a missing file is left to the replay library", {depth("d-1.0-2.pgm")}, "d-missing.pgm\nd-1.0-2.pgm\n", true,
         1, 0, "", 0},
        {"a carriage return stays part of the name, as the library reads it", {depth("d-1.0-1.pgm", 10)},
         "d-1.0-1.pgm\r\n", true, 0, 0, "", 0},
        {"a folder in a depth file's place is left to the library", {File{"d-1.0-1.pgm", "", 0, true}}, "", true, 0,
         0, "", 0},
        {"no line end after the last name", {depth("d-1.0-1.pgm", 7)}, "d-1.0-1.pgm", false, 1, 1, "d-1.0-1.pgm", 7},
        {"a line too long for a file name does not end the reading",
         {depth("d-1.0-1.pgm", 7)}, "d" + std::string(6000, 'x') + "\nd-1.0-1.pgm\n", false, 1, 1, "d-1.0-1.pgm", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Folder folder;
        for (const File& f : c.files) folder.add(f);
        folder.index(c.index.empty() ? lines(c.files) : c.index);
        ofxKinectRecording recording;
        EXPECT_EQ(recording.check(folder.path.string()), c.replayable);
        EXPECT_EQ(recording.depthFiles, c.depthFiles);
        EXPECT_EQ(recording.shortFiles, c.shortFiles);
        EXPECT_EQ(recording.firstShortFile, c.firstShort);
        EXPECT_EQ(recording.firstShortBytes, c.firstShortBytes);
    }
}

TEST(KinectRecording, FolderWithoutIndexIsLeftToTheReplayLibrary) {
    Folder folder;
    folder.add(depth("d-1.0-1.pgm", 10));
    ofxKinectRecording recording;
    EXPECT_TRUE(recording.check(folder.path.string()));
    EXPECT_EQ(recording.depthFiles, 0);
    EXPECT_TRUE(recording.check((folder.path / "no such folder").string()));
}
