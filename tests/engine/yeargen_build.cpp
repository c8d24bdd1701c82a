// The benchmarks' synthetic-year generator, built into this suite so the
// tests can run the optimiser on generated years.
#include "bench/support/placer.cpp"
#include "bench/support/yeargen.cpp"
