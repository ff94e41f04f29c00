// An exception that crosses threads is freed by whichever lets go of it last. The count that orders this is kept in the
// standard library, where the thread sanitizer cannot see it, so it would report the last read and the free as a race.
// These stand-ins for the two functions that let go of an exception add a lock that it does see.
#if __has_feature(thread_sanitizer)

#include <mutex>

#include <dlfcn.h>

#define RELEASE_EXCEPTION_PTR "_ZNSt15__exception_ptr13exception_ptr10_M_releaseEv"

namespace {

constinit std::recursive_mutex releasing;

template <typename... Args>
void CallOriginal(const char* symbol, Args... args) {
  static const auto original = reinterpret_cast<void (*)(Args...)>(dlsym(RTLD_NEXT, symbol));
  const std::lock_guard lock(releasing);
  original(args...);
}

}  // namespace

extern "C" void __cxa_end_catch() { CallOriginal("__cxa_end_catch"); }

void ReleaseExceptionPtr(void* pointer) asm(RELEASE_EXCEPTION_PTR);
void ReleaseExceptionPtr(void* pointer) { CallOriginal(RELEASE_EXCEPTION_PTR, pointer); }

#endif
