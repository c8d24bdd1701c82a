// The benchmarks' independent timetable checker, built into this suite too so
// the tests judge the optimiser's results by the same rules.
#include "bench/support/checker.cpp"
