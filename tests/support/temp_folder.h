#pragma once

#include <string>
#include <string_view>

#include <sys/wait.h>
#include <unistd.h>

#include "backend/temp_folder.h"

namespace Tavimor::Testing {
using Sandbox::TempFolder;

/// The name that a replacement written aside has, for a process that has ended, or with `writer` for that process.
inline std::string AsideName(std::string_view tag, pid_t writer = 0) {
  if (writer == 0) {
    writer = fork();
    if (writer == 0) _exit(0);
    waitpid(writer, nullptr, 0);
  }
  return "." + std::to_string(writer) + "-" + std::string(tag) + ".partial";
}
}  // namespace Tavimor::Testing
