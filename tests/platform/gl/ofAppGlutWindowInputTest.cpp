// GLUT's input callbacks, fed directly: key codes, held keys, mouse buttons and the events.
// No window is needed: the callbacks reach the events (and an application, when one runs).
#include <gtest/gtest.h>

#include <GL/freeglut.h>

#include <string>
#include <vector>

#include "ofAppGlutWindow.h"
#include "ofAppRunner.h"
#include "ofEvents.h"

namespace {

// Turns every key and mouse event it hears into one line of text. It listens from construction
// until destruction, so a test's log holds only the events fired while its recorder exists. The
// destructor removes each listener so that later tests never call into a recorder that has been
// destroyed.
class EventRecorder {
public:
    EventRecorder() {
        ofAddListener(ofEvents().keyPressed, this, &EventRecorder::keyPressed);
        ofAddListener(ofEvents().keyReleased, this, &EventRecorder::keyReleased);
        ofAddListener(ofEvents().mousePressed, this, &EventRecorder::mousePressed);
        ofAddListener(ofEvents().mouseReleased, this, &EventRecorder::mouseReleased);
        ofAddListener(ofEvents().mouseDragged, this, &EventRecorder::mouseDragged);
        ofAddListener(ofEvents().mouseMoved, this, &EventRecorder::mouseMoved);
    }
    ~EventRecorder() {
        ofRemoveListener(ofEvents().keyPressed, this, &EventRecorder::keyPressed);
        ofRemoveListener(ofEvents().keyReleased, this, &EventRecorder::keyReleased);
        ofRemoveListener(ofEvents().mousePressed, this, &EventRecorder::mousePressed);
        ofRemoveListener(ofEvents().mouseReleased, this, &EventRecorder::mouseReleased);
        ofRemoveListener(ofEvents().mouseDragged, this, &EventRecorder::mouseDragged);
        ofRemoveListener(ofEvents().mouseMoved, this, &EventRecorder::mouseMoved);
    }

    // Holds the events in arrival order, as lines such as "press 356" or "pressed 10,20 b2".
    std::vector<std::string> log;

private:
    void keyPressed(ofKeyEventArgs& a) { log.push_back("press " + std::to_string(a.key)); }
    void keyReleased(ofKeyEventArgs& a) { log.push_back("release " + std::to_string(a.key)); }
    // Shared formatting for all four mouse events: the name, then x,y, then the button after a
    // "b".
    void mouse(const char* what, const ofMouseEventArgs& a) {
        log.push_back(std::string(what) + " " + std::to_string(a.x) + "," + std::to_string(a.y) + " b" +
                      std::to_string(a.button));
    }
    void mousePressed(ofMouseEventArgs& a) { mouse("pressed", a); }
    void mouseReleased(ofMouseEventArgs& a) { mouse("released", a); }
    void mouseDragged(ofMouseEventArgs& a) { mouse("dragged", a); }
    void mouseMoved(ofMouseEventArgs& a) { mouse("moved", a); }
};

using Log = std::vector<std::string>;

TEST(WindowInput, SpecialKeysGetCodesOfTheirOwn) {
    struct Case {
        bool special;
        int glutKey;
        int code;
    };
    // Each case gives the GLUT callback that delivers the key (special or ordinary), GLUT's number
    // for it and the code the events must carry. Special keys get codes of their own (left 356, F1
    // 257), while ordinary keys keep their character value ('F' 70, ' ' 32).
    const std::vector<Case> cases = {
        {true, GLUT_KEY_LEFT, 356},       {true, GLUT_KEY_UP, 357},        {true, GLUT_KEY_RIGHT, 358},
        {true, GLUT_KEY_DOWN, 359},       {true, GLUT_KEY_F1, 257},        {true, GLUT_KEY_PAGE_UP, OF_KEY_PAGE_UP},
        {false, 'd', 100},                {false, 'f', 102},               {false, 'F', 70},
        {false, 'h', 104},                {false, ' ', 32},                {false, OF_KEY_RETURN, 13},
    };
    // Pins the named constants to the literal numbers used in the table, so the two cannot drift
    // apart unnoticed.
    EXPECT_EQ(OF_KEY_LEFT, 356);
    EXPECT_EQ(OF_KEY_RIGHT, 358);
    for (const Case& c : cases) {
        // A fresh recorder for each case, so each log holds only that key's press and release.
        EventRecorder events;
        if (c.special) {
            ofAppGlutWindow::specialDown(c.glutKey, 0, 0);
            ofAppGlutWindow::specialUp(c.glutKey, 0, 0);
        } else {
            ofAppGlutWindow::keyboardDown(static_cast<unsigned char>(c.glutKey), 0, 0);
            ofAppGlutWindow::keyboardUp(static_cast<unsigned char>(c.glutKey), 0, 0);
        }
        std::string code = std::to_string(c.code);
        EXPECT_EQ(events.log, (Log{"press " + code, "release " + code})) << "GLUT key " << c.glutKey;
    }
}

TEST(WindowInput, HeldKeysArePolledInTheirOwnCodes) {
    // Expects no key to be held at the start, which holds only if the earlier tests in the process
    // released every key they pressed.
    EXPECT_FALSE(ofGetKeyPressed());
    ofAppGlutWindow::keyboardDown('p', 0, 0);
    EXPECT_TRUE(ofGetKeyPressed('p'));
    EXPECT_FALSE(ofGetKeyPressed('g'));
    // -1 asks whether any key at all is held.
    EXPECT_TRUE(ofGetKeyPressed(-1));

    // The left arrow shares GLUT's number with 'd' but is held on its own.
    ofAppGlutWindow::specialDown(GLUT_KEY_LEFT, 0, 0);
    EXPECT_TRUE(ofGetKeyPressed(OF_KEY_LEFT));
    // Holding the left arrow does not make 'd' count as held, so special keys are stored under
    // their own codes.
    EXPECT_FALSE(ofGetKeyPressed('d'));
    ofAppGlutWindow::keyboardUp('p', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed('p'));
    // The left arrow is still down, so the any-key query is still true.
    EXPECT_TRUE(ofGetKeyPressed());
    ofAppGlutWindow::specialUp(GLUT_KEY_LEFT, 0, 0);
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_LEFT));
    EXPECT_FALSE(ofGetKeyPressed());

    // Shift let go before the letter: the release names the other case.
    ofAppGlutWindow::keyboardDown('L', 0, 0);
    // Releasing 'l' clears a held 'L': a release of either case of a letter ends the hold.
    ofAppGlutWindow::keyboardUp('l', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed('L'));
    EXPECT_FALSE(ofGetKeyPressed());

    // A key pressed twice (auto-repeat) is released once.
    ofAppGlutWindow::keyboardDown('g', 0, 0);
    ofAppGlutWindow::keyboardDown('g', 0, 0);
    // Two presses are cleared by one release, so the held state works as a flag, not a count.
    ofAppGlutWindow::keyboardUp('g', 0, 0);
    EXPECT_FALSE(ofGetKeyPressed());

    // Codes outside the keys that can be held (a negative other than -1, 512 and above) report
    // false.
    for (int key : {-2, 512, 100000}) EXPECT_FALSE(ofGetKeyPressed(key)) << key;
}

TEST(WindowInput, EscEndsTheLoopAndReachesNoListener) {
    EventRecorder events;
    // Esc produces neither a press nor a release event, and it is not recorded as held.
    ofAppGlutWindow::keyboardDown(OF_KEY_ESC, 0, 0);
    ofAppGlutWindow::keyboardUp(OF_KEY_ESC, 0, 0);
    EXPECT_TRUE(events.log.empty());
    EXPECT_FALSE(ofGetKeyPressed(OF_KEY_ESC));
}

TEST(WindowInput, WheelTurnsAreNeitherPressesNorReleases) {
    EventRecorder events;
    // GLUT reports wheel turns as buttons 3 to 6; none of them may produce a press or release
    // event.
    for (int button : {3, 4, 5, 6}) {
        ofAppGlutWindow::mouseButton(button, GLUT_DOWN, 10, 20);
        ofAppGlutWindow::mouseButton(button, GLUT_UP, 10, 20);
    }
    EXPECT_TRUE(events.log.empty());
    // Nor do they change the button that a drag carries.
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_RIGHT, GLUT_DOWN, 10, 20);
    // A wheel step while the right button is down must leave the button of the next drag at 2.
    ofAppGlutWindow::mouseButton(3, GLUT_DOWN, 10, 20);
    ofAppGlutWindow::mouseMotion(12, 22);
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_RIGHT, GLUT_UP, 12, 22);
    EXPECT_EQ(events.log, (Log{"pressed 10,20 b2", "dragged 12,22 b2", "released 12,22 b2"}));
}

TEST(WindowInput, DragsCarryTheButtonThatIsHeld) {
    EventRecorder events;
    // Trace: the left press makes drags carry b0; the right press switches them to b2. After the
    // right release, the drag at (6,6) falls back to b0. Motion with no button down is a move and
    // carries b0.
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_LEFT, GLUT_DOWN, 1, 1);
    ofAppGlutWindow::mouseMotion(2, 2);
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_RIGHT, GLUT_DOWN, 3, 3);
    ofAppGlutWindow::mouseMotion(4, 4);
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_RIGHT, GLUT_UP, 5, 5);
    ofAppGlutWindow::mouseMotion(6, 6);  // the left button is still down
    ofAppGlutWindow::mouseButton(OF_MOUSE_BUTTON_LEFT, GLUT_UP, 7, 7);
    ofAppGlutWindow::mousePassiveMotion(8, 8);
    EXPECT_EQ(events.log, (Log{"pressed 1,1 b0", "dragged 2,2 b0", "pressed 3,3 b2", "dragged 4,4 b2",
                               "released 5,5 b2", "dragged 6,6 b0", "released 7,7 b0", "moved 8,8 b0"}));
}

TEST(WindowInput, ListenersHearAnEventInTheOrderTheyWereAdded) {
    struct Listeners {
        std::vector<int> order;
        void first(ofKeyEventArgs&) { order.push_back(1); }
        void second(ofKeyEventArgs&) { order.push_back(2); }
    } listeners;
    // Added second-named first: the order of adding counts, not the names.
    ofAddListener(ofEvents().keyPressed, &listeners, &Listeners::second);
    ofAddListener(ofEvents().keyPressed, &listeners, &Listeners::first);
    ofAppGlutWindow::specialDown(GLUT_KEY_RIGHT, 0, 0);
    ofAppGlutWindow::specialUp(GLUT_KEY_RIGHT, 0, 0);
    // Both listeners are removed before the struct they point to goes out of scope.
    ofRemoveListener(ofEvents().keyPressed, &listeners, &Listeners::second);
    ofRemoveListener(ofEvents().keyPressed, &listeners, &Listeners::first);
    EXPECT_EQ(listeners.order, (std::vector<int>{2, 1}));
}

}  // namespace
