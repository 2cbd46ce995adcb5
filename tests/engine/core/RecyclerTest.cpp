#include "engine/core/Recycler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

using engine::Recycler;

namespace {

TEST(RecyclerTest, AFreedBlockServesTheNextRequestOfItsSizeClass) {
    if (!Recycler::Recycles()) GTEST_SKIP() << "blocks go back to the heap under AddressSanitizer";
    void* a = Recycler::Allocate(40);
    Recycler::Free(a, 40);
    // 40 and 64 bytes share a class; 65 does not.
    void* b = Recycler::Allocate(64);
    EXPECT_EQ(a, b);
    void* c = Recycler::Allocate(65);
    EXPECT_NE(c, b);
    // This is the block first taken for 40 bytes; it goes back with 64, the size of its latest
    // request, which names the same class.
    Recycler::Free(b, 64);
    Recycler::Free(c, 65);
}

// A class short of blocks takes a slab of them at once; every block of it
// is a block of its own, and a freed one comes back first.
TEST(RecyclerTest, ManyLiveBlocksOfAClassAreDistinctAndComeBack) {
    if (!Recycler::Recycles()) GTEST_SKIP() << "blocks go back to the heap under AddressSanitizer";
    for (std::size_t size : {std::size_t{32}, std::size_t{200}, Recycler::MaxRecycled}) {
        SCOPED_TRACE(size);
        std::vector<unsigned char*> live;
        for (int i = 0; i < 100; ++i) {
            auto* p = static_cast<unsigned char*>(Recycler::Allocate(size));
            ASSERT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
            std::memset(p, i, size);
            live.push_back(p);
        }
        for (int i = 0; i < 100; ++i) EXPECT_EQ(live[static_cast<size_t>(i)][size - 1], static_cast<unsigned char>(i));
        std::vector<unsigned char*> sorted = live;
        std::sort(sorted.begin(), sorted.end());
        for (size_t i = 1; i < sorted.size(); ++i) EXPECT_GE(sorted[i] - sorted[i - 1], static_cast<std::ptrdiff_t>(size));
        Recycler::Free(live[50], size);
        EXPECT_EQ(Recycler::Allocate(size), live[50]);
        for (unsigned char* p : live) Recycler::Free(p, size);
    }
}

TEST(RecyclerTest, BlocksAreAlignedAndLargeOnesGoToTheHeap) {
    // The last two sizes stand on either side of the recycling limit, so both ways of allocating
    // are checked for alignment.
    for (std::size_t size : {std::size_t{1}, std::size_t{33}, Recycler::MaxRecycled, Recycler::MaxRecycled + 1}) {
        SCOPED_TRACE(size);
        void* p = Recycler::Allocate(size);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % alignof(std::max_align_t), 0u);
        Recycler::Free(p, size);
    }
    // Shared objects made on it are ordinary shared objects.
    auto shared = engine::MakeRecycled<int>(7);
    std::weak_ptr<int> weak = shared;
    EXPECT_EQ(*shared, 7);
    shared.reset();
    EXPECT_TRUE(weak.expired());
}

}  // namespace
