/*
 * Checks the listener rules of `ofEvent` through `ofAddListener`, `ofRemoveListener` and
 * `ofNotifyEvent`. The rules covered are the calling order, repeated adds and removals, and
 * choosing between overloaded handlers on the shared core events. Passing the sender, changing
 * registrations during a notification, and copies starting empty are checked too. A `Payload`
 * passed by reference collects every call, so the order and the number of calls can be read from
 * it afterwards. Listeners added to the shared `ofEvents()` are removed again before each case
 * ends.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ofEvents.h"

namespace {
// `calls` records who ran and in what order; `value` shows that each listener saw the changes of
// the ones before it.
struct Payload {
    std::vector<std::string> calls;
    int value = 0;
};

struct Recorder {
    std::string name;
    explicit Recorder(std::string n) : name(std::move(n)) {}
    void onEvent(Payload& payload) {
        payload.calls.push_back(name);
        // From 0, three calls give 1, then 11, then 111, so the final value also counts the calls.
        payload.value = payload.value * 10 + 1;
    }
};

// A listener with overloads of the same name, like a panel that also has (x, y, button) handlers.
struct Panel {
    std::vector<std::string> calls;
    const void* lastSender = nullptr;
    void mousePressed(ofMouseEventArgs& args) { calls.push_back("press " + std::to_string(args.x)); }
    // The overloads that take plain values record "wrong", so the expected strings show which
    // overload the add picked.
    void mousePressed(int x, int, int) { calls.push_back("wrong " + std::to_string(x)); }
    void keyPressed(ofKeyEventArgs& args) { calls.push_back("key " + std::to_string(args.key)); }
    void keyPressed(int key) { calls.push_back("wrong key " + std::to_string(key)); }
    // A handler that takes the sender first receives the pointer passed to `ofNotifyEvent`.
    void withSender(const void* sender, ofKeyEventArgs&) { lastSender = sender; }
};
}  // namespace

TEST(ofEvent, SynchronousInRegistrationOrder) {
    ofEvent<Payload> event;
    Recorder a("a"), b("b"), c("c");
    ofAddListener(event, &b, &Recorder::onEvent);
    ofAddListener(event, &a, &Recorder::onEvent);
    ofAddListener(event, &c, &Recorder::onEvent);
    Payload payload;
    ofNotifyEvent(event, payload, &a);
    // Each listener saw the changes of the ones before it, all before notify returned.
    EXPECT_EQ(payload.calls, (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_EQ(payload.value, 111);

    // Adding twice keeps one registration; removing ends it; removing a stranger does nothing.
    Recorder stranger("s");
    // The second round runs c and then b. The repeated add leaves b registered once, now placed
    // after c; a is gone; and removing the stranger changed nothing.
    ofAddListener(event, &b, &Recorder::onEvent);
    ofRemoveListener(event, &a, &Recorder::onEvent);
    ofRemoveListener(event, &stranger, &Recorder::onEvent);
    Payload second;
    ofNotifyEvent(event, second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"c", "b"}));
}

TEST(ofEvent, OverloadedMembersResolveByTheArgumentType) {
    Panel panel;
    // The core events are shared by the whole process, so each listener added here is removed
    // before the case ends.
    ofCoreEvents& events = ofEvents();
    ofAddListener(events.mousePressed, &panel, &Panel::mousePressed);
    ofAddListener(events.keyPressed, &panel, &Panel::keyPressed);
    ofMouseEventArgs mouse;
    mouse.x = 12;
    ofKeyEventArgs key;
    key.key = 'h';
    ofNotifyEvent(events.mousePressed, mouse);
    ofNotifyEvent(events.keyPressed, key);
    // The key 'h' is recorded by its character code, 104.
    EXPECT_EQ(panel.calls, (std::vector<std::string>{"press 12", "key 104"}));

    ofRemoveListener(events.mousePressed, &panel, &Panel::mousePressed);
    ofNotifyEvent(events.mousePressed, mouse);
    // After the removal, a further mouse notification adds nothing to the calls.
    EXPECT_EQ(panel.calls.size(), 2u);
    ofRemoveListener(events.keyPressed, &panel, &Panel::keyPressed);

    ofAddListener(events.keyReleased, &panel, &Panel::withSender);
    int sender = 0;
    ofNotifyEvent(events.keyReleased, key, &sender);
    // The sender arrives as the same address that was passed in.
    EXPECT_EQ(panel.lastSender, &sender);
    ofRemoveListener(events.keyReleased, &panel, &Panel::withSender);
}

namespace {
// Changes the registrations of its event while it is being notified.
struct Meddler {
    ofEvent<Payload>* event = nullptr;
    std::unique_ptr<Recorder> victim;
    Recorder* newcomer = nullptr;
    bool removeSelf = false;
    // The meddler runs first, so its changes take effect in the middle of the same notification.
    void onEvent(Payload& payload) {
        payload.calls.push_back("meddler");
        if (victim) {
            ofRemoveListener(*event, victim.get(), &Recorder::onEvent);
            victim.reset();  // destroyed while the notification is still running
        }
        if (newcomer) ofAddListener(*event, newcomer, &Recorder::onEvent);
        if (removeSelf) ofRemoveListener(*event, this, &Meddler::onEvent);
    }
};
}  // namespace

// Registers the meddler, the victim and "after" in that order. The first round shows that a
// listener removed during a notification is skipped and not touched after being destroyed, and
// that one added during it waits for the next round. The second round has no meddler, since it
// removed itself.
TEST(ofEvent, ChangingListenersDuringANotificationIsSafe) {
    ofEvent<Payload> event;
    Meddler meddler;
    meddler.event = &event;
    meddler.victim = std::make_unique<Recorder>("victim");
    Recorder after("after"), newcomer("newcomer");
    meddler.newcomer = &newcomer;
    meddler.removeSelf = true;
    ofAddListener(event, &meddler, &Meddler::onEvent);
    ofAddListener(event, meddler.victim.get(), &Recorder::onEvent);
    ofAddListener(event, &after, &Recorder::onEvent);

    Payload first;
    ofNotifyEvent(event, first);
    // The removed (and destroyed) listener is not called; the one added joins from the next round.
    EXPECT_EQ(first.calls, (std::vector<std::string>{"meddler", "after"}));

    Payload second;
    ofNotifyEvent(event, second);
    EXPECT_EQ(second.calls, (std::vector<std::string>{"after", "newcomer"}));
}

TEST(ofEvent, CopiesStartWithoutListeners) {
    ofEvent<Payload> event;
    Recorder a("a");
    ofAddListener(event, &a, &Recorder::onEvent);
    // Neither copy construction nor assignment carries the listeners over. The shared payload ends
    // with one call, which came from the original event.
    ofEvent<Payload> copy(event);
    Payload payload;
    ofNotifyEvent(copy, payload);
    EXPECT_TRUE(payload.calls.empty());
    ofEvent<Payload> assigned;
    assigned = event;
    ofNotifyEvent(assigned, payload);
    EXPECT_TRUE(payload.calls.empty());
    ofNotifyEvent(event, payload);
    EXPECT_EQ(payload.calls.size(), 1u);
}
