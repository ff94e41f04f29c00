#include "platform/assets/module_loader.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <dlfcn.h>
#include <sys/mman.h>
#include <unistd.h>

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/subscription.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {
namespace {

[[noreturn]] void Fail(const std::string& reason) { throw ModuleError("Cannot load the module: " + reason); }

void WriteAll(int file, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(file, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) Fail(std::generic_category().message(errno));
    if (written > 0) bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void* OpenFromMemory(std::string_view bytes) {
  const int file = memfd_create("tavimor-module", MFD_CLOEXEC);
  if (file < 0) Fail(std::generic_category().message(errno));
  Subscription closing([file] { close(file); });
  WriteAll(file, bytes);

  void* handle = dlopen(fmt::format("/proc/self/fd/{}", file).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) Fail(dlerror());
  // The system's loader knows the module by this path, and would hand it out again for a descriptor of the same number.
  closing.Detach();
  return handle;
}

}  // namespace

void* Module::FindSymbol(const char* name) const { return dlsym(handle_, name); }

ModuleLoader& ModuleLoader::Instance() { return Runtime::Current().Get<ModuleLoader>(); }

MetadataResult ModuleLoader::RegisterMetadata(std::string_view bytes, MetadataMode mode) {
  if (bytes.empty()) return MetadataResult::BadImage;
  std::string digest = ToHex(Sha256(bytes));
  if (std::ranges::count(metadata_, digest, &Metadata::Digest) > 0) return MetadataResult::AlreadyRegistered;
  metadata_.push_back({std::move(digest), mode});
  return MetadataResult::Ok;
}

Module ModuleLoader::Load(std::string_view bytes) {
  const Module module(OpenFromMemory(bytes));
  const auto entry = reinterpret_cast<decltype(&TavimorModuleMain)>(module.FindSymbol("TavimorModuleMain"));
  if (!entry) Fail("it does not export TavimorModuleMain");
  entry();
  return module;
}

}  // namespace Tavimor
