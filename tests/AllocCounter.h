// Counts the heap allocations made while a piece of code runs. Include it in exactly one file
// of a test program: it replaces malloc, calloc and realloc of the whole process (C++ and Qt
// alike go through them), counting while asked to and handing over to the C library.
// Under AddressSanitizer the sanitizer owns the allocator, and on Windows each DLL calls the C
// runtime's allocator directly, so nothing is counted there; kAllocsNotCounted says why.
#pragma once

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define VANTLE_COUNT_ALLOCS 0
inline constexpr const char* kAllocsNotCounted = "the sanitizer owns the allocator";
#elif defined(_WIN32)
#define VANTLE_COUNT_ALLOCS 0
inline constexpr const char* kAllocsNotCounted =
    "on Windows Qt's DLLs allocate through the C runtime, which a program cannot replace";
#else
#define VANTLE_COUNT_ALLOCS 1
#endif

#if VANTLE_COUNT_ALLOCS
namespace alloc_counter {
inline bool counting = false;
inline long allocs = 0;
}  // namespace alloc_counter

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);

void* malloc(size_t n) {
    if (alloc_counter::counting) ++alloc_counter::allocs;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m) {
    if (alloc_counter::counting) ++alloc_counter::allocs;
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n) {
    if (alloc_counter::counting) ++alloc_counter::allocs;
    return __libc_realloc(p, n);
}
}
#endif

// Number of allocations fn makes; 0 where allocations cannot be counted.
template <class Fn>
long CountAllocs(Fn&& fn) {
#if VANTLE_COUNT_ALLOCS
    alloc_counter::allocs = 0;
    alloc_counter::counting = true;
    fn();
    alloc_counter::counting = false;
    return alloc_counter::allocs;
#else
    fn();
    return 0;
#endif
}
