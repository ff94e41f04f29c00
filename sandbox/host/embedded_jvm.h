#pragma once

#include <string>
#include <vector>

#include <jni.h>

namespace Tavimor::Sandbox {

/// The JVM of this process. The first call starts it with the given class path and further options, and leaves the
/// calling thread attached; a process gets only one, so it runs until the process ends. Throws if it does not start.
JavaVM* EmbeddedJvm(const std::string& class_path, std::vector<std::string> options = {});

}  // namespace Tavimor::Sandbox
