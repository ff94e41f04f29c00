#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

namespace Tavimor::Sandbox {

/// A program that cannot outlive this object, nor the thread that started it, however that ends.
class ChildProcess {
 public:
  /// `command` is the program, found on the PATH or in /usr/sbin, and its arguments. What it prints is appended to
  /// `output`, or with an empty path goes where this process's output does. It has this process's environment, with
  /// the variables of `environment` ("NAME=value") in place of those of the same names.
  explicit ChildProcess(std::vector<std::string> command, const std::filesystem::path& output = {},
                        std::vector<std::string> environment = {});
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t Id() const { return pid_; }

  /// Its exit code, or 128 plus the number of the signal that ended it.
  int Wait();
  bool HasEnded();

  /// As `kill -9` does, and waits.
  void Kill();

 private:
  void Reap(int options);

  pid_t pid_;
  std::optional<int> exit_code_;
};

}  // namespace Tavimor::Sandbox
