/*
 * The program source forwards to the platform's global Random and SetRandomSeed; the seeded source
 * draws from its own RandomSource and ignores seed 0.
 */
#include "engine/optrandom.h"

void OptProgramRandom::SetRandomSeed(unsigned seed)
{
    ::SetRandomSeed(seed);
}

double OptProgramRandom::Random(double minimum, double maximum)
{
    return ::Random(minimum, maximum);
}

OptSeededRandom::OptSeededRandom(unsigned seed) : source(seed) {}

void OptSeededRandom::SetRandomSeed(unsigned seed)
{
    if (seed != 0)
        source.seed(seed);
}

double OptSeededRandom::Random(double minimum, double maximum)
{
    return source.uniform(minimum, maximum);
}
