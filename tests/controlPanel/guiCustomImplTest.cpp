/*
 * Checks guiCustomImpl's default hooks and its use as a base class. Of all the default hooks
 * called here, only mousePressed and mouseDragged print anything. A subclass that overrides one
 * hook still inherits the printing drag. It is also destroyed correctly through a base-class
 * pointer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "guiCustomImpl.h"

namespace {

TEST(guiCustomImpl, defaultsPrintOnlyForPressAndDrag) {
    guiCustomImpl plain;
    ::testing::internal::CaptureStdout();
    plain.mousePressed(1, 2);
    plain.mouseDragged(3, 4);
    plain.mouseDragged(5, 6);
    plain.mouseReleased();
    plain.update();
    plain.draw(0, 0, 10, 10);
    plain.saveSettings();
    plain.saveSettings("file.xml");
    plain.loadSettings("file.xml");
    plain.reloadSettings();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              " guiCustomImpl mousePressed \n guiCustomImpl mouseDragged \n guiCustomImpl mouseDragged \n");
}

class countingImpl : public guiCustomImpl {
public:
    int* destroyed;
    explicit countingImpl(int* counter) : destroyed(counter) {}
    ~countingImpl() override { (*destroyed)++; }
    // Silences only the press; the drag in the test below still prints from the base class.
    void mousePressed(float, float) override {}
};

TEST(guiCustomImpl, implementationsOverrideWhatTheyNeedAndDieThroughTheInterface) {
    int destroyed = 0;
    {
        // Held through the base type, so the counter reaching one shows the subclass destructor
        // runs through the interface.
        std::unique_ptr<guiCustomImpl> impl = std::make_unique<countingImpl>(&destroyed);
        ::testing::internal::CaptureStdout();
        impl->mousePressed(0, 0);
        impl->mouseDragged(0, 0);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), " guiCustomImpl mouseDragged \n");
    }
    EXPECT_EQ(destroyed, 1);
}

}  // namespace
