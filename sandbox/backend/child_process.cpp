/*
 * Starts a program by fork and exec and keeps track of its end. The constructor prepares the
 * argument and environment arrays, forks, and returns in the parent, while the child goes on to
 * exec. Wait, HasEnded and Kill obtain the result through Reap and keep it in exit_code_; once
 * that is set, pid_ is not signalled or waited for again, since the system may have given the
 * number to another process.
 */
#include "backend/child_process.h"

#include <algorithm>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"

namespace Tavimor::Sandbox {

ChildProcess::ChildProcess(std::vector<std::string> command, const std::filesystem::path& output,
                           std::vector<std::string> environment) {
  const std::string in_sbin = "/usr/sbin/" + command.at(0);
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  // Made before the fork: the child may only call what is safe in a copy of a process with other threads.
  std::vector<char*> variables;
  // Names are compared with their "=", so "PATH=/opt" replaces "PATH=/bin" but leaves "PATHS=1"
  // alone.
  const auto replaced = [&](std::string_view inherited) {
    return std::ranges::any_of(environment, [&](const std::string& ours) {
      return inherited.substr(0, inherited.find('=') + 1) == ours.substr(0, ours.find('=') + 1);
    });
  };
  for (char** inherited = environ; *inherited; ++inherited) {
    if (!replaced(*inherited)) variables.push_back(*inherited);
  }
  for (std::string& ours : environment) variables.push_back(ours.data());
  variables.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw IoError("Could not start " + command.front());
  if (pid_ > 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (!output.empty()) {
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    // The copies made by dup2 do not inherit O_CLOEXEC, so the output survives exec while `file`
    // itself closes.
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
  }
  // Exec returns only on failure, so each line here is the fallback of the one before; 127 is the
  // shell's code for a command not found.
  execvpe(arguments.front(), arguments.data(), variables.data());
  execve(in_sbin.c_str(), arguments.data(), variables.data());
  _exit(127);
}

ChildProcess::~ChildProcess() { Kill(); }

int ChildProcess::Wait() {
  while (!exit_code_) Reap(0);
  return *exit_code_;
}

bool ChildProcess::HasEnded() {
  if (!exit_code_) Reap(WNOHANG);
  return exit_code_.has_value();
}

void ChildProcess::Kill() {
  if (!exit_code_) kill(pid_, SIGKILL);
  Wait();
}

void ChildProcess::Reap(int options) {
  int status = 0;
  const pid_t reaped = waitpid(pid_, &status, options);
  // A child ended by SIGKILL, signal 9, yields 137. With WNOHANG a running child gives 0, which
  // leaves the code unset.
  if (reaped == pid_) exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  // An interrupted wait is left for Wait to repeat; other errors set -1, without which its loop
  // would not end.
  if (reaped < 0 && errno != EINTR) exit_code_ = -1;
}

}  // namespace Tavimor::Sandbox
