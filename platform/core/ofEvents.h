/*
 * Wraps Poco's BasicEvent as ofEvent and adds free functions that register, unregister and fire
 * listeners, each given as an object and a member function. Listeners take either the arguments
 * alone or the sender pointer and the arguments. ofNotifyEvent passes the sender, or null when
 * none is given. ofCoreEvents groups the application-wide events, and ofEvents() hands out the one
 * instance.
 */
#pragma once

#include <Poco/BasicEvent.h>
#include <Poco/Delegate.h>

// Synchronous events: listeners run before the notifying call returns, in the order they registered.
template <class ArgumentsType>
class ofEvent : public Poco::BasicEvent<ArgumentsType> {
public:
    ofEvent() = default;
    // An event is tied to its owner; copies start without listeners.
    ofEvent(const ofEvent&) : Poco::BasicEvent<ArgumentsType>() {}
    // Assignment keeps this event's own listeners and takes none from the other event.
    ofEvent& operator=(const ofEvent&) { return *this; }
};

template <class ArgumentsType, class ListenerClass>
void ofAddListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                   void (ListenerClass::*listenerMethod)(ArgumentsType&)) {
    // Removing any earlier registration of the same object and method first means adding twice
    // leaves one delegate, so the listener runs once per notification.
    event -= Poco::delegate(listener, listenerMethod);
    event += Poco::delegate(listener, listenerMethod);
}

template <class ArgumentsType, class ListenerClass>
void ofAddListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                   void (ListenerClass::*listenerMethod)(const void*, ArgumentsType&)) {
    // The same remove-then-add keeps the sender-taking form registered once.
    event -= Poco::delegate(listener, listenerMethod);
    event += Poco::delegate(listener, listenerMethod);
}

template <class ArgumentsType, class ListenerClass>
void ofRemoveListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                      void (ListenerClass::*listenerMethod)(ArgumentsType&)) {
    event -= Poco::delegate(listener, listenerMethod);
}

template <class ArgumentsType, class ListenerClass>
void ofRemoveListener(ofEvent<ArgumentsType>& event, ListenerClass* listener,
                      void (ListenerClass::*listenerMethod)(const void*, ArgumentsType&)) {
    event -= Poco::delegate(listener, listenerMethod);
}

template <class EventType, class ArgumentsType, class SenderType>
void ofNotifyEvent(EventType& event, ArgumentsType& args, SenderType* sender) {
    // Listeners of the two-argument form receive the sender as their const void* argument.
    event.notify(sender, args);
}

template <class EventType, class ArgumentsType>
void ofNotifyEvent(EventType& event, ArgumentsType& args) {
    // Without a sender, two-argument listeners receive a null pointer.
    event.notify(nullptr, args);
}

// Arguments of the application-wide input events.
class ofEventArgs {};

class ofMouseEventArgs : public ofEventArgs {
public:
    int x = 0;
    int y = 0;
    int button = 0;
};

class ofKeyEventArgs : public ofEventArgs {
public:
    int key = 0;
};

// The application-wide events; the window fires them on the main thread.
class ofCoreEvents {
public:
    ofEvent<ofEventArgs> setup;
    ofEvent<ofEventArgs> update;
    ofEvent<ofEventArgs> draw;
    ofEvent<ofEventArgs> exit;

    ofEvent<ofKeyEventArgs> keyPressed;
    ofEvent<ofKeyEventArgs> keyReleased;

    ofEvent<ofMouseEventArgs> mouseMoved;
    ofEvent<ofMouseEventArgs> mouseDragged;
    ofEvent<ofMouseEventArgs> mousePressed;
    ofEvent<ofMouseEventArgs> mouseReleased;
};

// Returns the single process-wide instance; the same object is returned on every call.
ofCoreEvents& ofEvents();
