// The quad warper without a window: picking and dragging corners, the corner document,
// its files, and the warp.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <memory>
#include <cctype>
#include <string>
#include <vector>

#include "inputTestSupport.h"
#include "ofLog.h"
#include "videoWarper.h"

using namespace inputTest;

namespace {

// The drawing rectangle of the cases: 320 by 240 at (100, 50).
const float rx = 100, ry = 50, rw = 320, rh = 240;

// Tries to select a corner at the pointer with a hit distance of 20 against the cases' fixed
// rectangle; true when a corner was taken.
bool pick(guiQuad& quad, float mx, float my) { return quad.selectPoint(mx, my, rx, ry, rw, rh, 20); }

// Corners are fractions of the drawing rectangle, 0 to 1 on each axis; the list must hold at least
// four points.
void setCorners(guiQuad& quad, std::vector<ofPoint> points) {
    for (int i = 0; i < 4; i++) quad.corners[i] = points[size_t(i)];
}

// Lists the names of the file's top-level elements in order, so tests can check that the corner
// document is a flat list of eight values.
std::vector<std::string> topLevelNames(const std::string& path) {
    TiXmlDocument doc;
    EXPECT_TRUE(doc.LoadFile(path.c_str())) << path;
    std::vector<std::string> names;
    for (TiXmlElement* e = doc.FirstChildElement(); e; e = e->NextSiblingElement()) names.push_back(e->Value());
    return names;
}

// "<prefix>" and year, month, day, hour, minute and second joined by "-", each without
// leading zeros, then ".xml".
bool isDatedName(const std::string& name, const std::string& prefix) {
    const std::string suffix = ".xml";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::vector<std::string> parts =
        ofSplitString(name.substr(prefix.size(), name.size() - prefix.size() - suffix.size()), "-");
    // Six numbers with a four-digit year; a lone 0 passes the next check, while 05 fails it.
    if (parts.size() != 6 || parts[0].size() != 4) return false;
    for (const std::string& part : parts) {
        if (part.empty() || (part.size() > 1 && part[0] == '0')) return false;
        for (char c : part)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

TEST(guiQuad, PickingTheNearestCornerWithinTheHitDistance) {
    struct Case {
        const char* name;
        float mx, my;
        int selected;  // -1: none
    } cases[] = {
        {"20 px to the right is within reach", rx + 20, ry, 0},
        {"21 px to the right is not", rx + 21, ry, -1},
        // The hit distance is measured against the width: 20 / 320 of 240 is 15 px.
        {"15 px down is within reach", rx, ry + 15, 0},
        {"16 px down is not", rx, ry + 16, -1},
        {"left of the rectangle", rx - 1, ry, -1},
        {"above the rectangle", rx, ry - 0.5f, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guiQuad quad;
        // Each pick starts with corner 2 selected, so a miss must clear the selection to -1 rather
        // than leave it.
        quad.selectedCorner = 2;
        EXPECT_EQ(pick(quad, c.mx, c.my), c.selected != -1);
        EXPECT_EQ(quad.selectedCorner, c.selected);
        if (c.selected == 0) {
            // The picked corner jumps onto the pointer.
            EXPECT_FLOAT_EQ(quad.corners[0].x, (c.mx - rx) / rw);
            EXPECT_FLOAT_EQ(quad.corners[0].y, (c.my - ry) / rh);
        } else {
            // A miss moves nothing: the corners of a new quad stay at the origin.
            EXPECT_EQ(quad.corners[0], ofPoint(0, 0, 0));
        }
    }
}

TEST(guiQuad, EqualDistancesKeepTheLowerCornerAndEdgesCountAsInside) {
    guiQuad quad;
    // All four corners start at the origin, each 10 px away; the tie goes to corner 0, which then
    // jumps to 10 / 320 = 0.03125.
    ASSERT_TRUE(pick(quad, rx + 10, ry));
    EXPECT_EQ(quad.selectedCorner, 0);
    // Corner 0 has moved away; corners 1 to 3 are all at the origin.
    ASSERT_TRUE(pick(quad, rx, ry));
    EXPECT_EQ(quad.selectedCorner, 1);

    setCorners(quad, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    // A pointer exactly on the rectangle's far corner counts as inside and takes corner 2; half a
    // pixel beyond is outside and clears the selection.
    EXPECT_TRUE(pick(quad, rx + rw, ry + rh));
    EXPECT_EQ(quad.selectedCorner, 2);
    EXPECT_FALSE(pick(quad, rx + rw + 0.5f, ry + rh));
    EXPECT_EQ(quad.selectedCorner, -1);

    // A rectangle without area picks nothing, and the selection is still cleared.
    quad.selectedCorner = 3;
    EXPECT_FALSE(quad.selectPoint(rx, ry, rx, ry, 0, rh, 20));
    EXPECT_EQ(quad.selectedCorner, -1);
}

TEST(guiQuad, DraggingClampsTheCornerIntoTheRectangle) {
    struct Case {
        float mx, my, x, y;
    } cases[] = {
        {rx + 160, ry + 60, 0.5f, 0.25f},
        {rx - 50, ry - 20, 0, 0},
        {rx + 1000, ry + 1000, 1, 1},
        {rx + 80, ry + 500, 0.25f, 1},
    };
    for (const Case& c : cases) {
        guiQuad quad;
        quad.selectedCorner = 3;
        // A corner is the pointer's offset divided by the rectangle's size, clamped to 0..1: (rx +
        // 160, ry + 60) gives 160 / 320 and 60 / 240, that is 0.5 and 0.25, while ry + 500 clamps
        // y to 1.
        EXPECT_TRUE(quad.updatePoint(c.mx, c.my, rx, ry, rw, rh));
        EXPECT_FLOAT_EQ(quad.corners[3].x, c.x);
        EXPECT_FLOAT_EQ(quad.corners[3].y, c.y);
        EXPECT_EQ(quad.selectedCorner, 3);
    }
    guiQuad quad;
    // A drag is refused without a selected corner or with a zero-height rectangle, and no corner
    // moves.
    EXPECT_FALSE(quad.updatePoint(rx + 10, ry + 10, rx, ry, rw, rh)) << "nothing selected";
    quad.selectedCorner = 1;
    EXPECT_FALSE(quad.updatePoint(rx + 10, ry + 10, rx, ry, rw, 0)) << "no height";
    for (const ofPoint& p : quad.corners) EXPECT_EQ(p, ofPoint(0, 0, 0));
}

TEST(guiQuad, ScaledCornersFollowTheGivenSize) {
    guiQuad quad;
    setCorners(quad, {{0.25f, 0.5f}, {1, 0}, {0.5f, 1}, {0, 0.75f}});
    // The returned pointer is the quad's own scaledCorners array, rewritten on each call: corner 0
    // becomes 0.25 × 640 and 0.5 × 480, that is (160, 240).
    ofPoint* scaled = quad.getScaledQuadPoints(640, 480);
    EXPECT_EQ(scaled, quad.scaledCorners);
    EXPECT_EQ(scaled[0], ofPoint(160, 240, 0));
    EXPECT_EQ(scaled[1], ofPoint(640, 0, 0));
    EXPECT_EQ(scaled[2], ofPoint(320, 480, 0));
    EXPECT_EQ(scaled[3], ofPoint(0, 360, 0));
}

TEST(guiQuad, CornerFileRoundTrip) {
    TempDataFolder data("quad");
    guiQuad quad;
    setCorners(quad, {{0.1f, 0.2f}, {0.9f, 0.15f}, {0.875f, 1}, {0.125f, 0.8f}});
    ::testing::internal::CaptureStdout();
    // Writes eight elements named by prefix, corner index and axis, and announces the save on
    // stdout.
    quad.saveToFile("quad.xml");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "guiQuad - saving xml for quad\n");

    const std::vector<std::string> names = {"QUAD_0_X", "QUAD_0_Y", "QUAD_1_X", "QUAD_1_Y",
                                            "QUAD_2_X", "QUAD_2_Y", "QUAD_3_X", "QUAD_3_Y"};
    EXPECT_EQ(topLevelNames(data.file("quad.xml")), names);
    ofxXmlSettings onDisk;
    ASSERT_TRUE(onDisk.loadFile("quad.xml"));
    // Values are written without trailing zeros: 0.875 and 1 rather than a fixed number of
    // decimals.
    EXPECT_EQ(onDisk.getValue("QUAD_2_X", std::string()), "0.875");
    EXPECT_EQ(onDisk.getValue("QUAD_2_Y", std::string()), "1");
    EXPECT_FLOAT_EQ(float(onDisk.getValue("QUAD_1_Y", 0.0)), 0.15f);

    // Moved away and read back from the document.
    const ofPoint saved[4] = {quad.corners[0], quad.corners[1], quad.corners[2], quad.corners[3]};
    setCorners(quad, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
    // Reads the quad's in-memory document, which the save filled, so the saved corners come back
    // without opening the file.
    quad.loadSettings();
    for (int i = 0; i < 4; i++) EXPECT_EQ(quad.corners[i], saved[i]) << "corner " << i;

    // A later save replaces the values in place.
    quad.corners[0].x = 0.3f;
    ::testing::internal::CaptureStdout();
    quad.saveToFile("quad.xml");
    ::testing::internal::GetCapturedStdout();
    // The same eight names in the same order, so the second save changed values rather than
    // appending elements.
    EXPECT_EQ(topLevelNames(data.file("quad.xml")), names);
    ASSERT_TRUE(onDisk.loadFile("quad.xml"));
    EXPECT_FLOAT_EQ(float(onDisk.getValue("QUAD_0_X", 0.0)), 0.3f);
}

TEST(guiQuad, ReReadingClampsOnlyAboveOne) {
    guiQuad quad;
    quad.corners[3].set(0.5f, 0.5f);
    // An empty document leaves the corners as they are rather than zeroing them.
    quad.loadSettings();  // nothing saved yet: nothing changes
    EXPECT_EQ(quad.corners[3], ofPoint(0.5f, 0.5f, 0));

    quad.cornerXml.setValue("QUAD_3_X", 1.5, 0);
    quad.cornerXml.setValue("QUAD_3_Y", -0.25, 0);
    quad.loadSettings();
    // 1.5 is clamped to 1 but -0.25 is kept: reading enforces only the upper bound.
    EXPECT_FLOAT_EQ(quad.corners[3].x, 1);
    EXPECT_FLOAT_EQ(quad.corners[3].y, -0.25f);

    // The key prefix picks which elements are read, so WARP_0_X now supplies corner 0.
    quad.keyPrefix = "WARP_";
    quad.cornerXml.setValue("WARP_0_X", 0.75, 0);
    quad.loadSettings();
    EXPECT_FLOAT_EQ(quad.corners[0].x, 0.75f);
}

TEST(guiQuad, AFailedSaveSaysSo) {
    TempDataFolder data("quadfail");
    struct Case {
        const char* name;
        std::string file;
    } cases[] = {{"missing folder", "no/such/folder/quad.xml"}, {"the data folder itself", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        guiQuad quad;
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Neither a missing folder nor an empty name, which is the data folder itself, can be
        // written; the quad then prints no save notice and logs exactly one error.
        quad.saveToFile(c.file);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(out.find("saving xml"), std::string::npos) << out;
        EXPECT_EQ(linesContaining(err, "could not save xml for quad"), 1) << err;
        // The overload taking a prefix reports the same failure as false.
        EXPECT_FALSE(quad.saveToFile(c.file, "QUAD_"));
    }
}

TEST(videoWarper, PressAndDragInTheDrawingRectangle) {
    videoWarper warper;
    warper.drawRect.set(rx, ry, rw, rh);
    // Silenced because every drag warps, and the warp logs a refusal while the warped image is
    // unallocated.
    ofSetLogLevel(OF_LOG_SILENT);  // the warps are refused: nothing allocated the warped image

    warper.mouseDragged(rx + 100, ry + 100);
    EXPECT_EQ(warper.corners[0], ofPoint(0, 0, 0)) << "no drag before a corner was picked";

    ::testing::internal::CaptureStdout();
    // 12 px right and 5 px down is within reach of corner 0; the press prints the pointer and the
    // rectangle's origin, and sets cornerPicked.
    warper.mousePressed(rx + 12, ry + 5);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " x is y is 112 55\n drawpos is 100 , 50\n");
    EXPECT_EQ(warper.cornerPicked, 1);
    EXPECT_EQ(warper.selectedCorner, 0);

    // A release and a drag without a new press still move the corner picked last.
    warper.mouseReleased();
    // (160, 120) over 320 by 240 puts corner 0 at (0.5, 0.5).
    warper.mouseDragged(rx + 160, ry + 120);
    EXPECT_EQ(warper.corners[0], ofPoint(0.5f, 0.5f, 0));
    EXPECT_EQ(warper.srcQuad[0], ofPoint(160, 120, 0)) << "scaled by the warp size, 320 by 240";

    // A press that misses clears the selection but not cornerPicked.
    ::testing::internal::CaptureStdout();
    // Corner 0 now sits at (260, 170) and the others at (100, 50), all beyond the hit distance
    // from (400, 60), so the press misses.
    warper.mousePressed(rx + 300, ry + 10);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(warper.selectedCorner, -1);
    EXPECT_EQ(warper.cornerPicked, 1);
    // With no corner selected this drag moves nothing, although cornerPicked is still 1.
    warper.mouseDragged(rx, ry);
    EXPECT_EQ(warper.corners[0], ofPoint(0.5f, 0.5f, 0));
    ofSetLogLevel(OF_LOG_WARNING);
}

TEST(videoWarper, CallsThroughTheCustomContentInterfaceReachTheWarper) {
    std::unique_ptr<guiCustomImpl> custom = std::make_unique<videoWarper>();
    auto& warper = static_cast<videoWarper&>(*custom);
    warper.drawRect.set(0, 0, 100, 100);
    ::testing::internal::CaptureStdout();
    // Dispatched to the warper's override: the output never names guiCustomImpl, and corner 0 is
    // selected.
    custom->mousePressed(1, 1);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("guiCustomImpl"), std::string::npos) << out;
    EXPECT_EQ(warper.selectedCorner, 0);

    warper.cornerXml.setValue("QUAD_1_X", 0.5, 0);
    // Re-reads the corners from the warper's in-memory document.
    custom->reloadSettings();
    EXPECT_FLOAT_EQ(warper.corners[1].x, 0.5f);
}

TEST(videoWarper, SavingWritesTheSettingsFileAndADatedCopy) {
    TempDataFolder data("warpsave");
    // Only the dated copy goes into this folder, which is emptied before each case.
    fs::create_directory(data.path / "dated");
    struct Case {
        const char* name;
        std::string directory, prefix;
        bool dated;
    } cases[] = {{"directory and prefix", "dated/", "quad-", true},
                 {"prefix alone", "", "quad-", false},
                 {"directory alone", "dated/", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& entry : fs::directory_iterator(data.path / "dated")) fs::remove(entry.path());
        videoWarper warper;
        warper.settingsFile = "warper.xml";
        warper.saveDirectory = c.directory;
        warper.savePrefix = c.prefix;
        warper.corners[2].set(0.25f, 0.75f);
        ::testing::internal::CaptureStdout();
        // In every case this writes settingsFile; a dated copy is added only when both the
        // directory and the prefix are set, and each file written prints one save line.
        warper.saveSettings();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(linesContaining(out, "guiQuad - saving xml for quad"), c.dated ? 2 : 1);

        ofxXmlSettings settings;
        ASSERT_TRUE(settings.loadFile("warper.xml"));
        EXPECT_FLOAT_EQ(float(settings.getValue("QUAD_2_Y", 0.0)), 0.75f);
        std::vector<std::string> dated;
        for (const auto& entry : fs::directory_iterator(data.path / "dated")) dated.push_back(entry.path().filename());
        ASSERT_EQ(dated.size(), c.dated ? 1u : 0u);
        if (c.dated) {
            // Year, month, day, hour, minute and second without leading zeros.
            EXPECT_TRUE(isDatedName(dated[0], "quad-")) << dated[0];
            EXPECT_EQ(topLevelNames((data.path / "dated" / dated[0]).string()).size(), 8u);
        }
        // Removed so that the next case loads only what its own save wrote.
        fs::remove(data.path / "warper.xml");
    }
}

TEST(videoWarper, WarpsTheInputByTheQuad) {
    ofSetLogLevel(OF_LOG_SILENT);
    // Left half 200, right half 50.
    ofxCvGrayscaleImage input;
    input.allocate(320, 240);
    input.set(50);
    input.getCvMat()(cv::Rect(0, 0, 160, 240)).setTo(200);

    videoWarper warper;
    setCorners(warper, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    const ofPoint full[4] = {{0, 0}, {320, 0}, {320, 240}, {0, 240}};
    for (int i = 0; i < 4; i++) warper.dstQuad[i] = full[i];

    // With the target unallocated the warp is refused, but the input is still copied into
    // inputGray for later warps.
    warper.updatePixels(input);
    EXPECT_FALSE(warper.warpedGray.isAllocated()) << "refused until a user allocates the target";
    EXPECT_EQ(cv::norm(view(warper.inputGray), view(input), cv::NORM_INF), 0) << "the input is kept";

    warper.warpedGray.allocate(320, 240);
    // The full-frame quad maps the image onto itself: x 20 stays in the 200 half and x 300 in the
    // 50 half.
    warper.updatePixels(input);
    EXPECT_EQ(at(warper.warpedGray, 20, 100), 200);
    EXPECT_EQ(at(warper.warpedGray, 300, 100), 50);

    // The quad over the left half only: it fills the whole target.
    setCorners(warper, {{0, 0}, {0.5f, 0}, {0.5f, 1}, {0, 1}});
    // The quad over x 0..160 is stretched to 320 wide, so target x 300 samples input x 150, still
    // in the 200 half.
    warper.updatePixels(input);
    EXPECT_EQ(at(warper.warpedGray, 300, 100), 200);

    // The corners scale by the warp size, not the input's: a larger input shows its top-left part.
    ofxCvGrayscaleImage large;
    large.allocate(640, 480);
    large.set(50);
    large.getCvMat()(cv::Rect(0, 0, 320, 240)).setTo(200);
    videoWarper second;
    setCorners(second, {{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    for (int i = 0; i < 4; i++) second.dstQuad[i] = full[i];
    second.warpedGray.allocate(320, 240);
    // Corners scaled by the 320 by 240 warp size cover only the top-left quarter of the 640 by 480
    // input, which is all 200, so even (300, 220) reads 200.
    second.updatePixels(large);
    EXPECT_EQ(at(second.warpedGray, 300, 220), 200);

    // A drag warps the stored input again: corner 1 back to the top-right corner.
    ASSERT_EQ(at(warper.warpedGray, 300, 5), 200);
    warper.drawRect.set(0, 0, 320, 240);
    warper.cornerPicked = 1;
    warper.selectedCorner = 1;
    // Corner 1 moves from (0.5, 0) to (1, 0) and the drag re-warps the stored input, so the top
    // right shows the 50 half again.
    warper.mouseDragged(320, 0);
    EXPECT_EQ(at(warper.warpedGray, 300, 5), 50);

    // Colour mode leaves the grey warp alone.
    second.bColorMode = true;
    large.set(0);
    // In colour mode the grey input is not replaced: inputGray still holds the previous frame, so
    // (10, 10) reads 200 although the new input is all 0.
    second.updatePixels(large);
    EXPECT_EQ(at(second.inputGray, 10, 10), 200);
    ofSetLogLevel(OF_LOG_WARNING);
}
