#include "engine/optrandom.h"

#include <chrono>

OptMtRandom::OptMtRandom(std::uint32_t fixedSeed) : engine(fixedSeed != 0 ? fixedSeed : 5489u), fixedSeed(fixedSeed)
{
    if (fixedSeed == 0)
        SetRandomSeed(0);
}

void OptMtRandom::SetRandomSeed(std::uint32_t seed)
{
    if (seed == 0) {
        if (fixedSeed != 0)
            return;
        auto ticks = std::chrono::steady_clock::now().time_since_epoch().count()
                     ^ std::chrono::system_clock::now().time_since_epoch().count();
        seed = static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
        if (seed == 0)
            seed = 1;
    }
    engine.seed(seed);
}

double OptMtRandom::Random(double minimum, double maximum)
{
    // 32 bits scaled onto [0, 1]; both ends can occur, as the callers expect.
    double fraction = static_cast<double>(engine()) / 4294967295.0;
    return minimum + (maximum - minimum) * fraction;
}
