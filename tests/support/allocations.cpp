/*
 * Counts heap allocations per thread by bumping a thread-local counter in the global operator new,
 * or in the sanitizer's hook, and taking the difference around a piece of work.
 */
#include "support/allocations.h"

#include <cstdlib>
#include <new>

namespace {
thread_local int allocations = 0;
}

// A sanitizer brings its own allocator, and offers a hook instead.
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
extern "C" void __sanitizer_malloc_hook(const volatile void*, size_t) { ++allocations; }
#else
void* operator new(size_t size) {
  ++allocations;
  // malloc(0) may return null, which would be mistaken for exhausted memory.
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, size_t) noexcept { std::free(memory); }
#endif

namespace Tavimor::Testing {

int CountAllocations(const std::function<void()>& work) {
  const int before = allocations;
  work();
  return allocations - before;
}

}  // namespace Tavimor::Testing
