/*
 * Tests reading data-folder files into an ofBuffer and replacing a file by name, each test working
 * in a fresh temporary folder that is made the data root. The fixture creates the folder, points
 * the data path at it, and writes test files byte for byte. TearDown gives locked.txt back its
 * owner permissions before removing the whole tree. The tests check that every byte is read back,
 * that missing or unreadable files give an empty buffer without any output, that a FIFO, a device
 * link and a folder are each refused with one line, that the size limit is kept, and that
 * replacing a file never writes through a link.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "ofFileUtils.h"
#include "ofUtils.h"

namespace fs = std::filesystem;

namespace {
class ofBufferFromFileTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp rewrites the trailing six X's in place, so the pattern has to be a writable
        // buffer; std::string::data() gives a non-const pointer from C++17 on.
        std::string pattern = (fs::temp_directory_path() / "ofBufferXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // From here on, relative names given to ofBufferFromFile resolve inside this folder.
        ofSetDataPathRoot(folder.string());
    }
    void TearDown() override {
        std::error_code ec;
        // The error_code overloads keep TearDown from throwing when the file or folder is already
        // gone.
        fs::permissions(folder / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        // Binary mode writes "\r\n" and zero bytes unchanged; the temporary stream flushes and
        // closes at the end of the statement.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    fs::path folder;
};
}  // namespace

TEST_F(ofBufferFromFileTest, ReadsEveryByteOfADataFolderFile) {
    // The explicit length keeps the embedded zero byte and the text after it; the plain const
    // char* constructor would stop at the zero.
    const std::string text("inet 10.0.0.1  broadcast 10.0.0.255\r\nnul\0inside\n", 47);
    write("ip.txt", text);
    // Text mode and binary mode must both return the exact bytes, "\r\n" included.
    for (bool binary : {false, true}) {
        ofBuffer buffer = ofBufferFromFile("ip.txt", binary);
        EXPECT_EQ(buffer.size(), text.size());
        EXPECT_EQ(buffer.getText(), text);
    }
    // Absolute names are used as they are.
    EXPECT_EQ(ofBufferFromFile((folder / "ip.txt").string()).getText(), text);

    std::string large(300000, 'x');
    // A letter every 977 bytes means a dropped, repeated or reordered chunk changes the content;
    // for example, position 977 gets 'a' + 977 % 26 = 'a' + 15 = 'p'.
    for (size_t i = 0; i < large.size(); i += 977) large[i] = char('a' + i % 26);
    write("large.bin", large);
    EXPECT_EQ(ofBufferFromFile("large.bin", true).getText(), large);

    write("empty.txt", "");
    EXPECT_EQ(ofBufferFromFile("empty.txt").size(), 0u);
}

TEST_F(ofBufferFromFileTest, MissingOrUnreadableGivesAnEmptyBufferSilently) {
    write("locked.txt", "secret");
    // perms::none clears every permission bit, so opening the file fails for any user except the
    // superuser.
    fs::permissions(folder / "locked.txt", fs::perms::none);
    const bool root = geteuid() == 0;

    // Both streams are captured so that the three failed reads can be shown to print nothing at
    // all.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ofBufferFromFile("missing.txt").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("no/such/folder/file.txt").size(), 0u);
    ofBuffer locked = ofBufferFromFile("locked.txt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The superuser reads a file whatever its permissions.
    if (!root) {
        EXPECT_EQ(locked.size(), 0u);
    }
}

// A FIFO or a device in a file's place must not block the reader: it is refused with one line.
TEST_F(ofBufferFromFileTest, NodesThatAreNotRegularFilesAreRefusedWithOneLine) {
    ASSERT_EQ(mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    // The link to /dev/zero puts a device where a file should be; reading it to its end would
    // never finish.
    fs::create_symlink("/dev/zero", folder / "zero.txt");
    fs::create_directory(folder / "folder");
    for (const char* name : {"fifo.txt", "zero.txt", "folder"}) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(ofBufferFromFile(name).size(), 0u) << name;
        std::string log = testing::internal::GetCapturedStderr();
        // Exactly one line break per refused name.
        EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
        // The message names the resolved path, the folder joined with the name, and not the bare
        // name.
        EXPECT_NE(log.find((folder / name).string() + " is not a regular file"), std::string::npos) << log;
    }
}

TEST_F(ofBufferFromFileTest, FilesAboveTheReadLimitGiveAnEmptyBuffer) {
    // A file of exactly ofReadLimitBytes is read whole, while one byte more gives an empty buffer.
    write("limit.txt", std::string(ofReadLimitBytes, 'x'));
    EXPECT_EQ(ofBufferFromFile("limit.txt").size(), ofReadLimitBytes);
    write("over.txt", std::string(ofReadLimitBytes + 1, 'x'));
    EXPECT_EQ(ofBufferFromFile("over.txt").size(), 0u);
}

// The file at the name is replaced: a link there is replaced too, never written through, and
// a node that is not a regular file is left alone.
TEST_F(ofBufferFromFileTest, ReplacingAFileNeverWritesThroughALink) {
    write("target.txt", "keep");
    fs::create_symlink(folder / "target.txt", folder / "link.txt");
    ASSERT_TRUE(ofReplaceFile((folder / "link.txt").string(), "new"));
    // After the replacement the name holds a regular file with "new", and the link's target still
    // holds "keep".
    EXPECT_FALSE(fs::is_symlink(folder / "link.txt"));
    EXPECT_EQ(ofBufferFromFile("link.txt").getText(), "new");
    EXPECT_EQ(ofBufferFromFile("target.txt").getText(), "keep");

    write("mode.txt", "old");
    ASSERT_EQ(chmod((folder / "mode.txt").c_str(), 0640), 0);
    ASSERT_TRUE(ofReplaceFile((folder / "mode.txt").string(), "new"));
    struct stat info;
    ASSERT_EQ(stat((folder / "mode.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0640u);

    ASSERT_EQ(mkfifo((folder / "fifo.txt").c_str(), 0600), 0);
    fs::create_directory(folder / "folder");
    // ofReplaceFile returns false for a FIFO, a folder or a missing parent folder, and the FIFO is
    // left in place.
    EXPECT_FALSE(ofReplaceFile((folder / "fifo.txt").string(), "new"));
    EXPECT_FALSE(ofReplaceFile((folder / "folder").string(), "new"));
    EXPECT_TRUE(fs::is_fifo(folder / "fifo.txt"));
    EXPECT_FALSE(ofReplaceFile((folder / "no-such-folder" / "a.txt").string(), "new"));
}

TEST(ofBuffer, HoldsBytes) {
    ofBuffer buffer;
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(buffer.getText(), "");
    buffer.set("abc", 3);
    EXPECT_EQ(buffer.getText(), "abc");
    // getBinaryBuffer gives writable access to the bytes, and a copy of the buffer carries the
    // change.
    buffer.getBinaryBuffer()[1] = 'X';
    EXPECT_EQ(ofBuffer(buffer).getText(), "aXc");
    // The std::string overload keeps the embedded zero byte, so the size is 3.
    buffer.set(std::string("q\0r", 3));
    EXPECT_EQ(buffer.size(), 3u);
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0u);
}
