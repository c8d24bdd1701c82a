/*
 * Wraps malloc, calloc and realloc so that a failed allocation prints the requested size to
 * standard error and aborts, instead of returning NULL. A size or count of 0 is raised to 1, so a
 * call that returns always gives a non-null block. dupText copies a string through checkedMalloc.
 */
#include "model/memory.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

[[noreturn]] void outOfMemory(std::size_t size)
{
    std::fprintf(stderr, "Out of memory (%zu bytes requested); cannot continue.\n", size);
    std::abort();
}

} // namespace

void *checkedMalloc(std::size_t size)
{
    void *block = std::malloc(size ? size : 1);
    if (!block)
        outOfMemory(size);
    return block;
}

void *checkedCalloc(std::size_t count, std::size_t size)
{
    void *block = std::calloc(count ? count : 1, size ? size : 1);
    if (!block)
        outOfMemory(count * size);
    return block;
}

void *checkedRealloc(void *block, std::size_t size)
{
    void *moved = std::realloc(block, size ? size : 1);
    if (!moved)
        outOfMemory(size);
    return moved;
}

char *dupText(const char *text)
{
    if (!text)
        return nullptr;
    std::size_t len = std::strlen(text);
    char *copy = static_cast<char *>(checkedMalloc(len + 1));
    std::memcpy(copy, text, len + 1);
    return copy;
}
