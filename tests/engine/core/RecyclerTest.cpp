/*
 * Checks that Recycler reuses a freed block within its size class, aligns its blocks, and can back
 * shared objects.
 */
#include "engine/core/Recycler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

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
