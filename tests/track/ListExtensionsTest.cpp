/*
 * Checks that reserving room for a block of new elements reallocates a list only when its spare
 * capacity is too small, and that the block then fits without moving the data.
 */
#include "game/track/ListExtensions.h"

#include <gtest/gtest.h>

namespace {

using Oxbrin::Track::ListExtensions;

TEST(ListExtensions, EnsureSpaceGrowsOnlyWhenTheSpareRoomIsShort) {
    struct Case {
        std::size_t size, capacity, needed;
        bool grows;
    };
    // The middle pair is the boundary: 4 of 10 used leaves 6 spare, so 6 more fit and 7 do not.
    const Case cases[] = {{0, 0, 10, true}, {4, 10, 6, false}, {4, 10, 7, true}, {10, 10, 0, false}};
    for (const Case& c : cases) {
        std::vector<int> list;
        list.reserve(c.capacity);
        list.resize(c.size);
        // Read back rather than taken from the case, since reserve may give more than it was asked
        // for.
        const std::size_t before = list.capacity();
        ListExtensions::EnsureSpace(list, c.needed);
        EXPECT_GE(list.capacity() - list.size(), c.needed);
        EXPECT_EQ(list.capacity() != before, c.grows) << c.size << "/" << c.capacity << " + " << c.needed;
        const int* data = list.data();
        for (std::size_t i = 0; i < c.needed; ++i) list.push_back(1);
        EXPECT_EQ(list.data(), data) << "the block fits without reallocating";
    }
}

}  // namespace
