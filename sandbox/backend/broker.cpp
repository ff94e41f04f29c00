/*
 * Runs a mosquitto process on a loopback port that is held before the process exists. Construction
 * writes the access files; then both it and Restart go through TryStart, which writes the
 * configuration, launches the process and reads the log until it reports success. All runs append
 * to one log file, so a start has to look past what earlier runs left there.
 */
#include "backend/broker.h"

#include <thread>

#include <fmt/core.h>

#include "base/duration.h"
#include "base/files.h"
#include "base/text.h"

namespace Tavimor::Sandbox {

Broker::Broker(std::filesystem::path folder, const std::map<std::string, std::string>& passwords,
               std::string extra_config)
    : folder_(std::move(folder)), access_config_(std::move(extra_config)) {
  // The leading newline ends the last line of the extra configuration, which the caller may have
  // left open.
  access_config_ +=
      passwords.empty() ? "\nallow_anonymous true" : "\npassword_file " + (folder_ / "passwords").native();
  CreateFolders(folder_);
  ReplaceFile(folder_ / "log", "");
  if (!passwords.empty()) {
    std::string lines;
    for (const auto& [user, password] : passwords) lines += fmt::format("{}:{}\n", user, password);
    ReplaceFile(folder_ / "passwords", lines, FileAccess::OwnerOnly);
    // The lines just written hold plain "user:password" pairs; -U rewrites the file in place with
    // hashes, the form that mosquitto reads.
    if (ChildProcess({"mosquitto_passwd", "-U", folder_ / "passwords"}).Wait() != 0) {
      throw IoError("mosquitto_passwd failed; is the package mosquitto installed?");
    }
  }
  if (!TryStart()) throw IoError("Mosquitto did not start; is the package mosquitto installed?\n" + Log());
}

std::string Broker::Address() const { return LoopbackAddress(port_.Port()); }

void Broker::Restart() {
  Kill();
  if (!TryStart()) throw IoError("Mosquitto did not start again:\n" + Log());
}

std::string Broker::Log() const { return ReadFileText(folder_ / "log"); }

bool Broker::TryStart() {
  // "user root" only keeps a broker that root started from changing its user, which would let it outlive its parent.
  ReplaceFile(folder_ / "mosquitto.conf",
              fmt::format("listener {} 127.0.0.1\nuser root\nlog_dest stderr\nlog_type all\nset_tcp_nodelay true\n{}\n",
                          port_.Port(), access_config_));
  // After a Restart the " running" of the previous run is still in the log and would count as
  // success at once, so the search starts at this offset.
  const size_t earlier_log = Log().size();
  process_.emplace(std::vector<std::string>{"mosquitto", "-c", folder_ / "mosquitto.conf"}, folder_ / "log");
  // Looks every 2 ms for up to 20 s, and gives up early when the process ends, as it does with
  // code 127 if the program is not found.
  for (const auto give_up_at = std::chrono::steady_clock::now() + 20s;
       !process_->HasEnded() && std::chrono::steady_clock::now() < give_up_at; std::this_thread::sleep_for(2ms)) {
    if (Contains(Log().substr(earlier_log), " running")) return true;
  }
  return false;
}

}  // namespace Tavimor::Sandbox
