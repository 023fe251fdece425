#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        std::string pattern = (fs::temp_directory_path() / "ofBufferXXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        ofSetDataPathRoot(folder.string());
    }
    void TearDown() override {
        std::error_code ec;
        fs::permissions(folder / "locked.txt", fs::perms::owner_all, ec);
        fs::remove_all(folder, ec);
    }
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    fs::path folder;
};
}  // namespace

TEST_F(ofBufferFromFileTest, ReadsEveryByteOfADataFolderFile) {
    const std::string text("inet 10.0.0.1  broadcast 10.0.0.255\r\nnul\0inside\n", 47);
    write("ip.txt", text);
    for (bool binary : {false, true}) {
        ofBuffer buffer = ofBufferFromFile("ip.txt", binary);
        EXPECT_EQ(buffer.size(), text.size());
        EXPECT_EQ(buffer.getText(), text);
    }
    // Absolute names are used as they are.
    EXPECT_EQ(ofBufferFromFile((folder / "ip.txt").string()).getText(), text);

    std::string large(300000, 'x');
    for (size_t i = 0; i < large.size(); i += 977) large[i] = char('a' + i % 26);
    write("large.bin", large);
    EXPECT_EQ(ofBufferFromFile("large.bin", true).getText(), large);

    write("empty.txt", "");
    EXPECT_EQ(ofBufferFromFile("empty.txt").size(), 0u);
}

TEST_F(ofBufferFromFileTest, MissingOrUnreadableGivesAnEmptyBufferSilently) {
    fs::create_directory(folder / "folder");
    write("locked.txt", "secret");
    fs::permissions(folder / "locked.txt", fs::perms::none);
    const bool root = geteuid() == 0;

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    EXPECT_EQ(ofBufferFromFile("missing.txt").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("no/such/folder/file.txt").size(), 0u);
    EXPECT_EQ(ofBufferFromFile("folder").size(), 0u);
    ofBuffer locked = ofBufferFromFile("locked.txt");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    // The superuser reads a file whatever its permissions.
    if (!root) {
        EXPECT_EQ(locked.size(), 0u);
    }
}

TEST(ofBuffer, HoldsBytes) {
    ofBuffer buffer;
    EXPECT_EQ(buffer.size(), 0u);
    EXPECT_EQ(buffer.getText(), "");
    buffer.set("abc", 3);
    EXPECT_EQ(buffer.getText(), "abc");
    buffer.getBinaryBuffer()[1] = 'X';
    EXPECT_EQ(ofBuffer(buffer).getText(), "aXc");
    buffer.set(std::string("q\0r", 3));
    EXPECT_EQ(buffer.size(), 3u);
    buffer.clear();
    EXPECT_EQ(buffer.size(), 0u);
}
