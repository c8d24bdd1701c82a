// Conflict-free placement of lessons for generated years.
//
// The synthetic years of the benchmarks and the sample year both need
// lessons that look like a planner's work: no room, tutor or group booked
// twice in a week, no lesson on a blocked cell, rooms with enough seats and
// the properties a course part asks for. The placer keeps, for every room,
// tutor and group, a bit per (week, day, unit) and answers "is this slot
// free" in a few word operations, so a capacity-sized year places in well
// under a second. It is a generator's tool, not the program's optimiser.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "model/coursetree.h"
#include "model/lessons.h"
#include "model/records.h"

// The generators' random source: a fixed, standard-defined engine with our
// own mapping to ranges, so a seed gives the same year on every platform.
class YearRandom {
public:
    explicit YearRandom(std::uint32_t seed) : engine_(seed) {}
    // 0 .. n-1 (0 for n < 1).
    int below(int n) { return n < 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint32_t>(n)); }
    int between(int low, int high) { return low + below(high - low + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    std::mt19937 engine_;
};

// Which rules a placement must keep.
enum PlacementStrictness {
    PLACE_STRICT,     // room, tutors and groups free, nothing blocked, seats and properties
    PLACE_ROOM_ONLY,  // only the room free and not blocked
    PLACE_ANYWHERE,   // any cell of the window (the room may be double-booked)
};

struct PlacementWindow {
    int firstDay = 0;   // 0 = Monday
    int lastDay = 4;    // Friday
    int firstUnit = 2;  // 08:00 with the default labels
    int lastUnit = 23;  // the last unit a lesson may cover (18:00 - 18:30)
};

class LessonPlacer {
public:
    // Takes the blocked periods of every room, tutor and group in use and
    // every lesson already in the lesson array.
    LessonPlacer();

    // Finds a slot for one lesson of the turn part for weeks from..to and
    // `duration` units, stores it in the lesson array and books it. Returns
    // the new lesson, or NULL when no slot keeps the rules (or the array is
    // full). `avoidDay` (-1 for none) is tried last, so a part's lessons of
    // one week spread over the days.
    ScheduleEntity *place(const TurnPart *turnPart, int fromWeek, int toWeek, int duration,
                          const PlacementWindow &window, PlacementStrictness strictness, YearRandom &random,
                          int avoidDay = -1);

private:
    struct Occupancy {
        // bit u of words[(week - 1) * 6 + day]: unit u booked or blocked
        std::vector<std::uint32_t> words;
        Occupancy() : words(static_cast<size_t>(WEEKS_IN_YEAR * GRID_DAYS), 0) {}
        bool free(int fromWeek, int toWeek, int day, std::uint32_t mask) const;
        void book(int fromWeek, int toWeek, int day, std::uint32_t mask);
    };

    std::vector<int> roomIds_, tutorIds_, groupIds_;
    std::vector<Occupancy> rooms_, tutors_, groups_;

    static int indexOf(const std::vector<int> &ids, int id);
    void book(const ScheduleEntity &lesson, const TurnPart *turnPart);
};

// Seats a turn part needs: its own student number when it uses one, else
// the sum of its groups' sizes.
int turnPartSeats(const TurnPart *turnPart);
