// Heap helpers for the data model's C-style records and containers.
//
// The program has no recovery path for exhausted memory: carrying on with a
// NULL array would only corrupt the year being edited, so these end the
// program with a message on standard error instead.
#pragma once

#include <cstddef>

void *checkedMalloc(std::size_t size);
void *checkedCalloc(std::size_t count, std::size_t size);
void *checkedRealloc(void *block, std::size_t size);
// A heap copy of text (freed with free()); NULL gives NULL.
char *dupText(const char *text);
