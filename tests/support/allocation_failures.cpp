/*
 * Replaces the global operator new and delete with malloc and free, so that once armed,
 * allocations are counted and chosen ones fail: the throwing forms throw bad_alloc and the nothrow
 * forms return null.
 */
#include "tests/support/allocation_failures.hpp"

#include <cstdlib>
#include <new>

namespace {

bool armed = false;
bool only_one_fails = false;
std::size_t counted = 0;
std::size_t first_failing = 0;

void* allocate(std::size_t size) {
    if (armed) {
        ++counted;
        // With first 3: calls 1 and 2 succeed and 3 fails; every later call fails too unless
        // only_one_fails is set.
        if (counted == first_failing || (!only_one_fails && counted > first_failing)) return nullptr;
    }
    // malloc(0) may return null, which would look like a failure, so at least one byte is asked
    // for.
    return std::malloc(size == 0 ? 1 : size);
}

}  // namespace

namespace test_support {

void fail_allocations(std::size_t first, bool only_one) {
    // Numbering starts at 1 again on each arming. stop_failing_allocations leaves the count as it
    // was.
    counted = 0;
    first_failing = first;
    only_one_fails = only_one;
    armed = true;
}

void stop_failing_allocations() { armed = false; }

std::size_t allocations_counted() { return counted; }

}  // namespace test_support

void* operator new(std::size_t size) {
    if (void* memory = allocate(size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size); }
// Every block came from malloc in allocate, so each delete form frees it with std::free.
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
