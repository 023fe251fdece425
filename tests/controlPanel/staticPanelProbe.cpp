// A program whose control panel has static storage, as a program may keep one: it sets the
// panel up, with its listeners on the application-wide events, and ends by returning from
// main, so the panel is destroyed among the other statics in whatever order they go.
#include <cstdio>

#include "ofControlPanel.h"

ofControlPanel panel;

int main() {
    panel.setup("static", 0, 0, 400, 300, true, false);
    panel.addToggle("a toggle", "aToggle", true);
    std::printf("set up, %zu panel(s) listed\n", ofControlPanel::globalPanelList.size());
    return 0;
}
