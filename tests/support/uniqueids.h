// Whether no two records of an array share an id.
#pragma once

#include <set>

template <typename Record>
bool idsAreUnique(const Record *array, int count)
{
    std::set<int> ids;
    for (int i = 0; i < count; i++)
        if (!ids.insert(array[i].id).second)
            return false;
    return true;
}
