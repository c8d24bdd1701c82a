// The optimiser's random source. The optimiser draws its visiting orders from
// an object behind this small interface, so the program can seed it from the
// clock at every week while tests and benchmarks replay a fixed seed.
//
// The numbers come from std::mt19937, whose sequence the C++ standard fixes,
// mapped to ranges by our own arithmetic: the standard distributions differ
// between library implementations, and the same seed must give the same
// timetable on every build.
#pragma once

#include <cstdint>
#include <random>

class OptRandomSource {
public:
    virtual ~OptRandomSource() = default;
    // seed 0: seed from the clock (the program does this at every week).
    virtual void SetRandomSeed(std::uint32_t seed) = 0;
    // A real uniformly distributed between minimum and maximum, both included.
    virtual double Random(double minimum, double maximum) = 0;
};

class OptMtRandom : public OptRandomSource {
public:
    // fixedSeed 0: every SetRandomSeed(0) takes the clock (the program).
    // Otherwise the source starts from fixedSeed and keeps its one stream for
    // the whole run, ignoring requests to seed from the clock, so a run can be
    // replayed exactly.
    explicit OptMtRandom(std::uint32_t fixedSeed = 0);
    void SetRandomSeed(std::uint32_t seed) override;
    double Random(double minimum, double maximum) override;

private:
    std::mt19937 engine;
    std::uint32_t fixedSeed;
};
