#include "ofEvents.h"

// Never destroyed: listeners that go among the statics at the end of the program, or while
// another thread ends the process, still find the events to leave.
ofCoreEvents& ofEvents() {
    static ofCoreEvents* events = new ofCoreEvents;
    return *events;
}
