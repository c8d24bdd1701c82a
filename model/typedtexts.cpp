/*
 * Keeps, per record and field, the shown text next to the Windows-1250 text the field held when it
 * was read back. note stores or drops entries, and shown hands the typed text out only while the
 * field still matches. copyRecord, forget and clear keep the entries in step with records that are
 * copied, deleted or replaced.
 */
#include "model/typedtexts.h"

#include "platform/textconv.h"

void TypedTexts::note(int record, int field, std::string_view stored, std::string_view shown)
{
    const auto key = std::make_pair(record, field);
    if (lettersOutsideCp1250(shownToUtf8(shown)).empty()) {
        held_.erase(key);
        return;
    }
    held_[key] = Entry{std::string(stored), std::string(shown)};
}

std::string TypedTexts::shown(int record, int field, std::string_view stored) const
{
    const auto found = held_.find(std::make_pair(record, field));
    if (found != held_.end() && found->second.stored == stored)
        return found->second.shown;
    return std::string(stored);
}

void TypedTexts::copyRecord(int from, int to)
{
    // Copies are gathered before any insertion, so the walk reads only entries that existed at the
    // start; fields of `to` that `from` lacks keep their entries.
    std::vector<std::pair<int, Entry>> copies;
    for (const auto &[key, entry] : held_)
        if (key.first == from)
            copies.emplace_back(key.second, entry);
    for (auto &[field, entry] : copies)
        held_[std::make_pair(to, field)] = std::move(entry);
}

void TypedTexts::forget(int record)
{
    for (auto it = held_.begin(); it != held_.end();)
        it = it->first.first == record ? held_.erase(it) : std::next(it);
}

void TypedTexts::clear() { held_.clear(); }
