// What the document writer and reader tell the planner while they work.
//
// Saving or loading a full year takes long enough that the planner should see
// which section is being handled and how far it has got. The window that
// shows this belongs to the user interface, which storage/ must not know, so
// the writer and reader talk to this small interface instead. Every call is
// optional: a null progress means nobody is watching, and nothing the
// progress does can make a save or a load fail.
#pragma once

#include <string>

class XmlProgress {
public:
    virtual ~XmlProgress() = default;

    // A section begins. `captionKey` is the message-table key of its caption
    // ("XMH_SAVING_ROOMS", "XMH_LOADING_TUTORS", ...), `total` its record count.
    virtual void beginSection(const char *captionKey, int total) {}
    // Record `number` (from 1) of `total` of the current section is handled.
    virtual void record(int number, int total) {}
    // The reader's name for study-programme entry 0 (the no-programme entry),
    // a language text only the user interface knows. Empty: entry 0 keeps
    // the name it already has.
    virtual std::string noProgrammeName() { return {}; }
};
