// The frame loop in a real window: call order, frame counter, clearing, pacing, input
// reaching the application and the events, and the end of the loop.
#include <gtest/gtest.h>

#include <GL/freeglut.h>
#include <GL/glx.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "glOffscreenTarget.h"
#include "glPixels.h"
#include "ofAppRunner.h"
#include "ofEvents.h"
#include "ofGraphics.h"
#include "ofTexture.h"
#include "ofTrueTypeFont.h"
#include "ofUtils.h"

namespace {

using Log = std::vector<std::string>;
// The shared record of the application's callbacks and the listeners' events, interleaved in the
// order they ran; it is cleared before each test.
Log gLog;
void note(const std::string& line) { gLog.push_back(line); }
// Formats a point as "x,y", as in "app resized 160,120".
std::string xy(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

// An application whose callbacks each write a line to gLog and then run the hook that the test
// set, if there is one. Each test creates one with new and hands it to ofRunApp. The destructor
// records whether a GL context is still current, and the tests expect "deleted with context".
class ScriptedApp : public ofBaseApp {
public:
    std::function<void()> onSetup;
    std::function<void(int frame)> onUpdate;
    std::function<void(int frame)> onDraw;
    // The elapsed time at setup, against which update measures its 30-second guard.
    float startedAt = 0;

    ~ScriptedApp() override { note(glXGetCurrentContext() ? "deleted with context" : "deleted without context"); }
    void setup() override {
        startedAt = ofGetElapsedTimef();
        note("setup " + std::to_string(ofGetWidth()) + "x" + std::to_string(ofGetHeight()));
        if (onSetup) onSetup();
    }
    void update() override {
        // A loop that never reaches its planned end must not hang the test run.
        if (ofGetElapsedTimef() - startedAt > 30) ofExit(99);
        note("update " + std::to_string(ofGetFrameNum()));
        // The hooks receive the current frame number, which starts at 0 in the first update.
        if (onUpdate) onUpdate(ofGetFrameNum());
    }
    void draw() override {
        note("draw " + std::to_string(ofGetFrameNum()));
        if (onDraw) onDraw(ofGetFrameNum());
    }
    void exit() override { note("exit"); }
    void windowResized(int w, int h) override { note("app resized " + xy(w, h)); }
    void keyPressed(int key) override { note("app press " + std::to_string(key)); }
    void keyReleased(int key) override { note("app release " + std::to_string(key)); }
    void mouseMoved(int x, int y) override { note("app moved " + xy(x, y)); }
    void mouseDragged(int x, int y, int b) override { note("app dragged " + xy(x, y) + " b" + std::to_string(b)); }
    void mousePressed(int x, int y, int b) override { note("app pressed " + xy(x, y) + " b" + std::to_string(b)); }
    void mouseReleased(int x, int y, int b) override { note("app released " + xy(x, y) + " b" + std::to_string(b)); }
};

// Listens to the loop's own events.
class LoopListener {
public:
    // The loop events are logged with an "event " prefix, so their lines are told apart from the
    // application's own lines and their order against them can be checked.
    LoopListener() {
        ofAddListener(ofEvents().setup, this, &LoopListener::setup);
        ofAddListener(ofEvents().update, this, &LoopListener::update);
        ofAddListener(ofEvents().draw, this, &LoopListener::draw);
        ofAddListener(ofEvents().exit, this, &LoopListener::exit);
    }
    ~LoopListener() {
        ofRemoveListener(ofEvents().setup, this, &LoopListener::setup);
        ofRemoveListener(ofEvents().update, this, &LoopListener::update);
        ofRemoveListener(ofEvents().draw, this, &LoopListener::draw);
        ofRemoveListener(ofEvents().exit, this, &LoopListener::exit);
    }

private:
    void setup(ofEventArgs&) { note("event setup"); }
    void update(ofEventArgs&) { note("event update"); }
    void draw(ofEventArgs&) { note("event draw"); }
    void exit(ofEventArgs&) { note("event exit"); }
};

// Listens to the input events.
class InputListener {
public:
    InputListener() {
        ofAddListener(ofEvents().keyPressed, this, &InputListener::keyPressed);
        ofAddListener(ofEvents().keyReleased, this, &InputListener::keyReleased);
        ofAddListener(ofEvents().mousePressed, this, &InputListener::mousePressed);
        ofAddListener(ofEvents().mouseReleased, this, &InputListener::mouseReleased);
        ofAddListener(ofEvents().mouseDragged, this, &InputListener::mouseDragged);
        ofAddListener(ofEvents().mouseMoved, this, &InputListener::mouseMoved);
    }
    ~InputListener() {
        ofRemoveListener(ofEvents().keyPressed, this, &InputListener::keyPressed);
        ofRemoveListener(ofEvents().keyReleased, this, &InputListener::keyReleased);
        ofRemoveListener(ofEvents().mousePressed, this, &InputListener::mousePressed);
        ofRemoveListener(ofEvents().mouseReleased, this, &InputListener::mouseReleased);
        ofRemoveListener(ofEvents().mouseDragged, this, &InputListener::mouseDragged);
        ofRemoveListener(ofEvents().mouseMoved, this, &InputListener::mouseMoved);
    }

private:
    // Mouse events carry a button even for plain motion; for example, a move logs "event moved
    // 11,12 b0", while the application's mouseMoved takes no button.
    static std::string button(const ofMouseEventArgs& a) { return xy(a.x, a.y) + " b" + std::to_string(a.button); }
    void keyPressed(ofKeyEventArgs& a) { note("event press " + std::to_string(a.key)); }
    void keyReleased(ofKeyEventArgs& a) { note("event release " + std::to_string(a.key)); }
    void mousePressed(ofMouseEventArgs& a) { note("event pressed " + button(a)); }
    void mouseReleased(ofMouseEventArgs& a) { note("event released " + button(a)); }
    void mouseDragged(ofMouseEventArgs& a) { note("event dragged " + button(a)); }
    void mouseMoved(ofMouseEventArgs& a) { note("event moved " + button(a)); }
};

// The window size; it is also the size of the framebuffer object, whose centre pixel is (80,60).
constexpr int kWidth = 160;
constexpr int kHeight = 120;

class Loop : public ::testing::Test {
protected:
    // Each test starts at frame rate 0, and 60 is restored afterwards, so a rate that one test
    // sets (the pacing test sets 20) does not carry into the next.
    void SetUp() override {
        gLog.clear();
        ofSetFrameRate(0);
    }
    void TearDown() override { ofSetFrameRate(60); }

    // Runs the application in a fresh window; the loop returns instead of ending the process.
    static int run(ScriptedApp* app, int mode = OF_WINDOW) {
        // A single window object is kept for all runs, and each run sets it up again. Turning off
        // the exit flag makes ofRunApp return the status given to ofExit: 7 in the first test, and
        // 0 after Esc.
        static ofAppGlutWindow window;
        window.bExitProcessAtEnd = false;
        ofSetupOpenGL(&window, kWidth, kHeight, mode);
        return ofRunApp(app);
    }

    // Keeps the log lines that start with prefix; rfind(prefix, 0) == 0 is a starts-with test.
    static Log only(const std::string& prefix) {
        Log out;
        for (const std::string& line : gLog)
            if (line.rfind(prefix, 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(Loop, SetupOnceThenUpdateAndDrawEveryFrameThenExitAndDeletion) {
    LoopListener events;
    auto* app = new ScriptedApp;
    // ofExit in the update of frame 2 still lets draw 2 run, as the expected log shows, before
    // exit and deletion.
    app->onUpdate = [](int frame) {
        if (frame == 2) ofExit(7);
    };
    EXPECT_EQ(run(app), 7);
    // The window system's first size report comes in frame 0; it is checked below.
    gLog.erase(std::remove(gLog.begin(), gLog.end(), "app resized 160,120"), gLog.end());
    EXPECT_EQ(gLog, (Log{"setup 160x120", "event setup",
                         "update 0", "event update", "draw 0", "event draw",
                         "update 1", "event update", "draw 1", "event draw",
                         "update 2", "event update", "draw 2", "event draw",
                         "exit", "event exit", "deleted with context"}));
    // After frames 0, 1 and 2 have run, the counter stands at 3.
    EXPECT_EQ(ofGetFrameNum(), 3);
    EXPECT_FALSE(ofAppGlutWindow::isOpen());
    EXPECT_FALSE(ofAppGlutWindow::isLooping());
}

// The frames are drawn into a framebuffer object of the window's size, so what is read back
// is what was drawn whichever windows cover this one.
TEST_F(Loop, EveryFrameStartsClearedToTheBackground) {
    Rgb drawn, nextFrame;
    GLuint target = 0;
    auto* app = new ScriptedApp;
    app->onSetup = [&] {
        target = glOffscreenTarget::bindNew(kWidth, kHeight);
        ofBackground(0, 0, 255);
    };
    app->onDraw = [&](int frame) {
        if (frame == 0) {
            ofSetColor(255, 0, 0);
            ofRect(0, 0, kWidth, kHeight);
            // In frame 0 the centre pixel is read after the red fill. In frame 1 it is read before
            // anything is drawn, so it must be the blue background, which shows that the frame was
            // cleared in between.
            drawn = Frame(kWidth, kHeight).at(80, 60);
        } else {
            nextFrame = Frame(kWidth, kHeight).at(80, 60);
            ofExit(0);
        }
    };
    EXPECT_EQ(run(app), 0);
    // A target of 0 would mean the framebuffer object could not be made, and the pixels read back
    // would not be trustworthy.
    EXPECT_NE(target, 0u);
    EXPECT_TRUE(near(drawn, {255, 0, 0})) << drawn;
    EXPECT_TRUE(near(nextFrame, {0, 0, 255})) << nextFrame;
}

TEST_F(Loop, FramesArePacedToTheTargetRate) {
    using Clock = std::chrono::steady_clock;
    Clock::time_point first, last;
    float estimate = 0;
    auto* app = new ScriptedApp;
    // Set in setup, after SetUp's rate of 0, so the loop runs at 20 frames a second (50 ms a
    // frame).
    app->onSetup = [] { ofSetFrameRate(20); };
    app->onUpdate = [&](int frame) {
        if (frame == 0) first = Clock::now();
        if (frame == 10) {
            last = Clock::now();
            estimate = ofGetFrameRate();
            ofExit(0);
        }
    };
    run(app);
    EXPECT_FLOAT_EQ(ofGetTargetFrameRate(), 20);
    // Ten frame periods of 50 ms lie between the two updates; sleeping can only make it longer.
    EXPECT_GE(std::chrono::duration<double>(last - first).count(), 0.475);
    EXPECT_GT(estimate, 0);
    // The loop's own estimate must be positive and at most one frame above the target of 20.
    EXPECT_LE(estimate, 21);
}

TEST_F(Loop, InputReachesTheApplicationFirstThenTheEvents) {
    InputListener events;
    auto* app = new ScriptedApp;
    app->onUpdate = [](int frame) {
        if (frame == 1) {
            // The input is fed while the loop runs, so the application's callbacks receive it as
            // well as the listeners. The left arrow arrives as 356 and 'd' as 100, the right
            // button as b2, and the wheel turn produces nothing.
            ofAppGlutWindow::specialDown(GLUT_KEY_LEFT, 0, 0);
            ofAppGlutWindow::specialUp(GLUT_KEY_LEFT, 0, 0);
            ofAppGlutWindow::keyboardDown('d', 0, 0);
            ofAppGlutWindow::keyboardUp('d', 0, 0);
            ofAppGlutWindow::mouseButton(GLUT_RIGHT_BUTTON, GLUT_DOWN, 5, 6);
            ofAppGlutWindow::mouseButton(4, GLUT_DOWN, 5, 6);  // a wheel turn
            ofAppGlutWindow::mouseMotion(7, 8);
            ofAppGlutWindow::mouseButton(GLUT_RIGHT_BUTTON, GLUT_UP, 9, 10);
            ofAppGlutWindow::mousePassiveMotion(11, 12);
        }
        if (frame == 2) ofExit(0);
    };
    run(app);
    Log input;
    // Keeps only the input lines from the application and the listeners, without the resize
    // reports, whose timing varies.
    for (const std::string& line : gLog)
        if (line.rfind("app ", 0) == 0 || line.rfind("event ", 0) == 0)
            if (line.find("resized") == std::string::npos) input.push_back(line);
    EXPECT_EQ(input, (Log{"app press 356", "event press 356", "app release 356", "event release 356",
                          "app press 100", "event press 100", "app release 100", "event release 100",
                          "app pressed 5,6 b2", "event pressed 5,6 b2", "app dragged 7,8 b2", "event dragged 7,8 b2",
                          "app released 9,10 b2", "event released 9,10 b2", "app moved 11,12", "event moved 11,12 b0"}));
}

TEST_F(Loop, EscEndsTheLoopWithStatusZero) {
    LoopListener events;
    auto* app = new ScriptedApp;
    app->onUpdate = [](int frame) {
        // Only a key-down is sent: Esc ends the loop on its own, without any release.
        if (frame == 1) ofAppGlutWindow::keyboardDown(OF_KEY_ESC, 0, 0);
    };
    EXPECT_EQ(run(app), 0);
    // The last seven lines show that frame 1 is still drawn after Esc, then exit, the exit event
    // and deletion. There are more than seven lines, because setup and frame 0 come first.
    Log end(gLog.end() - 7, gLog.end());
    EXPECT_EQ(end, (Log{"update 1", "event update", "draw 1", "event draw", "exit", "event exit", "deleted with context"}));
    // Esc never reaches the application's keyPressed.
    EXPECT_TRUE(only("app press").empty());
}

TEST_F(Loop, WindowSizeFollowsTheWindowSystem) {
    int widthSeen = 0, heightSeen = 0;
    auto* app = new ScriptedApp;
    app->onUpdate = [&](int frame) {
        // The resize is asked for in frame 1, but the window system applies it later, so each
        // update samples the size and the loop ends once the width is 120, or at frame 200.
        if (frame == 1) glutReshapeWindow(120, 90);
        widthSeen = ofGetWidth();
        heightSeen = ofGetHeight();
        if ((frame > 1 && widthSeen == 120) || frame == 200) ofExit(0);
    };
    run(app);
    EXPECT_EQ(widthSeen, 120);
    EXPECT_EQ(heightSeen, 90);
    Log resized = only("app resized");
    // The application's windowResized must also have been told the new size.
    EXPECT_NE(std::find(resized.begin(), resized.end(), "app resized 120,90"), resized.end());
}

TEST_F(Loop, FullscreenFillsTheScreenUntilToggledBack) {
    // Xvfb's screen is 1400 by 1000. Each case lists the sizes the updates see, in order;
    // the application toggles once the window has reached each, but the last. A window
    // opened full screen is mapped at its own size first, for a frame or so.
    struct Case {
        // OF_WINDOW or OF_FULLSCREEN, passed to ofSetupOpenGL; atSetup is the first log line
        // expected, which gives the size the application sees at setup.
        int mode;
        std::string atSetup;
        Log sizes;
    };
    for (const Case& c : {Case{OF_WINDOW, "setup 160x120", {"160x120", "1400x1000", "160x120"}},
                          Case{OF_FULLSCREEN, "setup 1400x1000", {"1400x1000", "160x120", "1400x1000"}}}) {
        gLog.clear();
        Log seen;
        size_t reached = 0;
        auto* app = new ScriptedApp;
        app->onUpdate = [&](int frame) {
            std::string size = std::to_string(ofGetWidth()) + "x" + std::to_string(ofGetHeight());
            // Returns ofExit's void result from the void lambda, so the loop ends and the later
            // lines are skipped.
            if (frame > 1000) return ofExit(0);  // the window system never answered
            // Frames before the first listed size are ignored, so that a window opened full screen
            // does not record its brief 160x120.
            if (reached == 0 && size != c.sizes[0]) return;
            // Only changes of size are recorded, because a size usually persists for several
            // frames.
            if (seen.empty() || seen.back() != size) seen.push_back(size);
            if (size == c.sizes[reached]) {
                // After the last size the loop ends; otherwise the mode is toggled and the next
                // size is awaited.
                if (++reached == c.sizes.size()) return ofExit(0);
                ofToggleFullscreen();
            }
        };
        run(app, c.mode);
        EXPECT_EQ(gLog.front(), c.atSetup);
        EXPECT_EQ(seen, c.sizes) << "mode " << c.mode;
        // After two toggles the window is back in the mode it opened in.
        EXPECT_EQ(ofAppGlutWindow::isFullscreen(), c.mode == OF_FULLSCREEN);
    }
}

TEST_F(Loop, TexturesAndFontsDrawInEveryWindowTheyMeet) {
    // Loaded once, before any window: each window's context gets GL textures of its own.
    const unsigned char grey[2 * 2] = {40, 80, 120, 160};
    ofTexture texture;
    texture.loadData(grey, 2, 2, GL_LUMINANCE);
    ofTrueTypeFont font;
    // ASSERT rather than EXPECT, because the drawing below needs the font.
    ASSERT_TRUE(font.loadFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 30));
    // Two runs, each in a new window with its own GL context, use the same texture and font
    // objects.
    for (int window = 0; window < 2; ++window) {
        Rgb texel;
        int ink = 0;
        GLuint target = 0;
        auto* app = new ScriptedApp;
        app->onSetup = [&] {
            target = glOffscreenTarget::bindNew(kWidth, kHeight);
            ofBackground(0, 0, 0);
        };
        app->onDraw = [&](int) {
            ofSetColor(255);
            texture.draw(0, 0, 20, 20);
            font.drawString("H", 60, 60);
            Frame f(kWidth, kHeight);
            texel = f.at(17, 17);
            // The box around the baseline point (60,60) where "H" is drawn is checked against the
            // black background; more than 50 is taken as the glyph having been drawn.
            ink = f.inkIn(55, 20, 100, 61, {0, 0, 0});
            // One drawn frame is enough for each window.
            ofExit(0);
        };
        run(app);
        EXPECT_NE(target, 0u) << "window " << window;
        EXPECT_TRUE(near(texel, {160, 160, 160})) << "window " << window << ": " << texel;
        EXPECT_GT(ink, 50) << "window " << window;
    }
}

}  // namespace
