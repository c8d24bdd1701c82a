// Planted: a model source reading a test's helper.
#include "tests/support/fixture.h"
int readsTests() { return testHelper(); }
