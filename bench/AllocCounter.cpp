/*
 * Replaces the program's global operator new and delete and the C allocator with versions that
 * note each allocation and pass the work on to glibc. Start zeroes the totals and opens the count
 * for the calling thread; Stop closes it and returns the total. Between the two, each replacement
 * passes through the file-local Count, which adds to the shared atomics and, when tracing, prints
 * the call stack. Frees are passed on uncounted.
 */
#include "AllocCounter.h"

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

// glibc's own allocator, under the names it exports for programs that put
// their own malloc in front of it.
extern "C" {
// The replacements must call these names: a plain malloc here would come back into the replacement
// and recurse.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);
}

namespace {

// Constant-initialised, so allocations made before this file's dynamic initialisers run already
// find a valid false.
std::atomic<bool> counting{false};
std::atomic<uint64_t> allocations{0};
std::atomic<uint64_t> newCalls{0};
// Only the variable's presence is tested, so TOWNGUARD_ALLOC_TRACE=0 turns tracing on too.
const bool tracing = std::getenv("TOWNGUARD_ALLOC_TRACE") != nullptr;
thread_local bool inTrace = false;
// Set on the thread that called Start: only the frame's own thread counts.
thread_local bool frameThread = false;

void Trace() {
    // backtrace may itself allocate, on first use for one, which re-enters Count and then Trace;
    // without this guard that would recurse. Such nested allocations still add to the total, since
    // Count adds before it traces.
    if (inTrace) return;
    inTrace = true;
    void* frames[16];
    const int n = backtrace(frames, 16);
    backtrace_symbols_fd(frames, n, STDERR_FILENO);
    (void)!write(STDERR_FILENO, "--\n", 3);
    inTrace = false;
}

void Count() {
    if (!frameThread || !counting.load(std::memory_order_relaxed)) return;
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (tracing) Trace();
}

// Goes straight to glibc rather than through the malloc below, so one new adds one to allocations
// and one to newCalls; a plain malloc adds to allocations alone.
void* Allocate(std::size_t size, std::size_t alignment) {
    Count();
    if (frameThread && counting.load(std::memory_order_relaxed)) newCalls.fetch_add(1, std::memory_order_relaxed);
    // operator new must return a non-null pointer even for zero bytes, while malloc(0) may return
    // null.
    if (size == 0) size = 1;
    // malloc already aligns for max_align_t; where that is 16, a request for 32 goes to memalign.
    if (alignment <= alignof(std::max_align_t)) return __libc_malloc(size);
    return __libc_memalign(alignment, size);
}

void* AllocateOrThrow(std::size_t size, std::size_t alignment) {
    void* p = Allocate(size, alignment);
    // The throwing forms may not return null; the nothrow forms call Allocate directly and pass
    // the null on.
    if (!p) throw std::bad_alloc();
    return p;
}

}  // namespace

namespace bench {

void AllocCounter::Start() {
    frameThread = true;
    allocations.store(0, std::memory_order_relaxed);
    newCalls.store(0, std::memory_order_relaxed);
    // Switched on last, so the count begins from zeroed totals.
    counting.store(true, std::memory_order_relaxed);
}

uint64_t AllocCounter::NewCalls() { return newCalls.load(std::memory_order_relaxed); }

uint64_t AllocCounter::Stop() {
    // The totals stay as they are, so NewCalls can still be read after Stop, until the next Start.
    counting.store(false, std::memory_order_relaxed);
    return allocations.load(std::memory_order_relaxed);
}

uint64_t AllocCounter::Count() { return allocations.load(std::memory_order_relaxed); }

bool AllocCounter::Tracing() { return tracing; }

}  // namespace bench

void* operator new(std::size_t size) { return AllocateOrThrow(size, alignof(std::max_align_t)); }
void* operator new[](std::size_t size) { return AllocateOrThrow(size, alignof(std::max_align_t)); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Allocate(size, alignof(std::max_align_t));
}
void* operator new(std::size_t size, std::align_val_t al) {
    return AllocateOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al) {
    return AllocateOrThrow(size, static_cast<std::size_t>(al));
}
void* operator new(std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(al));
}
void* operator new[](std::size_t size, std::align_val_t al, const std::nothrow_t&) noexcept {
    return Allocate(size, static_cast<std::size_t>(al));
}

// The C allocator too: SQLite, SDL and the C++ library's own C calls go
// here, not through operator new.
extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
// Counts one per call, whether the block moves, grows in place or shrinks.
void* realloc(void* p, std::size_t size) {
    Count();
    return __libc_realloc(p, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* p = __libc_memalign(alignment, size);
    // Failure is reported by the return value, and *out is left untouched.
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) { __libc_free(p); }
}

// Every form of new takes its memory from glibc, memalign's blocks included, so one free serves
// all the deletes and the size and alignment arguments can be ignored.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
