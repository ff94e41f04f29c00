#include "host/embedded_jvm.h"

#include "base/error.h"

namespace Tavimor::Sandbox {

JavaVM* EmbeddedJvm(const std::string& class_path, std::vector<std::string> options) {
  JavaVM* vm = nullptr;
  jsize running = 0;
  if (JNI_GetCreatedJavaVMs(&vm, 1, &running) == JNI_OK && running > 0) return vm;

  // A small JVM that starts fast, leaves no files behind, and leaves Ctrl-C to the program that embeds it.
  options.insert(options.begin(), {"-Djava.class.path=" + class_path, "-Xmx128m", "-XX:+UseSerialGC",
                                   "-XX:TieredStopAtLevel=1", "-XX:-UsePerfData", "-Xrs"});
  std::vector<JavaVMOption> entries;
  entries.reserve(options.size());
  for (std::string& option : options) entries.push_back({.optionString = option.data()});

  JavaVMInitArgs arguments{
      .version = JNI_VERSION_1_8, .nOptions = static_cast<jint>(entries.size()), .options = entries.data()};
  void* env = nullptr;
  if (const jint status = JNI_CreateJavaVM(&vm, &env, &arguments); status != JNI_OK) {
    throw Error("The JVM did not start: status " + std::to_string(status));
  }
  return vm;
}

}  // namespace Tavimor::Sandbox
