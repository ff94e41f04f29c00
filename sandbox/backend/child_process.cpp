#include "backend/child_process.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/error.h"

namespace Tavimor::Sandbox {

ChildProcess::ChildProcess(std::vector<std::string> command, const std::filesystem::path& output) {
  const std::string in_sbin = "/usr/sbin/" + command.at(0);
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (std::string& word : command) arguments.push_back(word.data());
  arguments.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw IoError("Could not start " + command.front());
  if (pid_ > 0) return;

  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (!output.empty()) {
    const int file = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
  }
  execvp(arguments.front(), arguments.data());
  execv(in_sbin.c_str(), arguments.data());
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
  if (reaped == pid_) exit_code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  if (reaped < 0 && errno != EINTR) exit_code_ = -1;
}

}  // namespace Tavimor::Sandbox
