#pragma once
// Reserving list room ahead of a block of appends, so a list grows at most once per block.
#include <cstddef>
#include <vector>

namespace Oxbrin::Track {

struct ListExtensions {
    // Makes room for neededCount more elements when the spare capacity is smaller than that.
    template <class T>
    static void EnsureSpace(std::vector<T>& list, std::size_t neededCount) {
        if (list.capacity() - list.size() < neededCount) list.reserve(list.size() + neededCount);
    }
};

}  // namespace Oxbrin::Track
