// The optimiser's random source. The optimiser draws its visiting orders from
// an object behind this small interface, so the program can seed it from the
// clock at every week while tests and benchmarks replay a fixed seed. Both
// sources below draw from the platform's RandomSource (std::mt19937 with our
// own mapping to ranges), so a seed gives the same timetable on every build.
#pragma once

#include "platform/toolbox.h"

class OptRandomSource {
public:
    virtual ~OptRandomSource() = default;
    // seed 0: seed from the clock (the optimiser asks this at every week).
    virtual void SetRandomSeed(unsigned seed) = 0;
    // A real uniformly distributed between minimum and maximum, both included.
    virtual double Random(double minimum, double maximum) = 0;
    // Draws that many numbers and drops them: where the optimiser knows a
    // pass would change nothing it still moves the stream on as the pass
    // would, so what comes after is drawn as before.
    virtual void skipDraws(long draws, double minimum, double maximum)
    {
        for (long k = 0; k < draws; k++)
            Random(minimum, maximum);
    }
};

// The program's source: the platform's program-wide Random and SetRandomSeed.
class OptProgramRandom : public OptRandomSource {
public:
    void SetRandomSeed(unsigned seed) override;
    double Random(double minimum, double maximum) override;
};

// A source with a fixed seed for tests and benchmarks: it keeps its one
// stream for the whole run and passes over requests to seed from the clock,
// so the same seed gives the same lessons.
class OptSeededRandom : public OptRandomSource {
public:
    explicit OptSeededRandom(unsigned seed);
    void SetRandomSeed(unsigned seed) override;
    double Random(double minimum, double maximum) override;

private:
    RandomSource source;
};
