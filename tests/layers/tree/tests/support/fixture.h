// A test's helper: the layers never read it.
#pragma once
inline int testHelper() { return 1; }
