// What the planner typed into an editor's rows that Windows-1250 cannot
// hold whole.
//
// A working copy keeps its texts in the record fields, in Windows-1250, so
// reading a row back stores '?' for each such letter. The screen must not
// show the '?' before the planner has been asked: a screen that redraws its
// rows (a new row, a move, another programme, year, branch or filter) shows
// them again from here, as typed, and at OK the one question about lost
// letters names them, on screen or not.
//
// What callers may rely on:
//  - texts are held in the shown form of utf8ForDisplay (Windows-1250 with
//    a mark for each letter it lacks), so the table shows them whole;
//  - a held text counts only while the field still holds what was read
//    back with it: a field changed another way is shown as it is;
//  - a text that converts whole is never held.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class TypedTexts {
public:
    // Field `field` of record `record` was read back: `stored` is what the
    // field now holds, `shown` what the row showed (see above).
    void note(int record, int field, std::string_view stored, std::string_view shown);
    // The text for the row: the typed one while the field holds `stored`,
    // else `stored` itself.
    std::string shown(int record, int field, std::string_view stored) const;
    // A copy of record `from` under id `to` holds the same typed texts.
    void copyRecord(int from, int to);
    void forget(int record);
    void clear();

    struct Held {
        int record = 0;
        int field = 0;
        std::string shown;  // as typed (see above)
    };
    // Every held text whose field still holds what was read back with it;
    // `storedOf(record, field)` gives the field now, or nullptr when the
    // record is gone.
    template <typename StoredOf>
    std::vector<Held> current(StoredOf storedOf) const
    {
        std::vector<Held> out;
        for (const auto &[key, entry] : held_) {
            const char *stored = storedOf(key.first, key.second);
            if (stored != nullptr && entry.stored == stored)
                out.push_back({key.first, key.second, entry.shown});
        }
        return out;
    }

private:
    struct Entry {
        std::string stored;
        std::string shown;
    };
    std::map<std::pair<int, int>, Entry> held_;
};
