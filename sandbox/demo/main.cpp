// tavimor-demo FOLDER [SCRIPT...] runs the back-end, installs the sample game in FOLDER, and starts the app once for
// each script. Without a script it starts the app once, for the terminal.

#include <cstdio>

#include <fmt/core.h>

#include "base/files.h"
#include "demo/phone.h"
#include "game/install.h"

namespace Tavimor::Sandbox {
namespace {

namespace fs = std::filesystem;

bool Play(const Phone& phone, const std::optional<fs::path>& script) {
  fmt::print("\n═══ The app starts{} ═══\n", script ? ": " + script->stem().string() : "");
  std::fflush(stdout);
  // The scripts read the screen in English; at the terminal the device speaks the terminal's language.
  const std::vector<std::string> environment =
      script ? std::vector<std::string>{Phone::kEnglish} : std::vector<std::string>();
  if (phone.Start(script, {}, environment)->Wait() == EXIT_SUCCESS) return true;
  if (FileExists(phone.LogFile())) fmt::print(stderr, "The app's log:\n{}", ReadFileText(phone.LogFile()));
  return false;
}

bool RunDemo(const fs::path& folder, const std::vector<fs::path>& scripts) {
  const Backend backend;
  backend.Operations.SetUpdateConfig({.Hotfix = PublishSampleUpdate(backend.Cdn)});
  const Phone phone(folder, backend);

  if (scripts.empty()) return Play(phone, std::nullopt);
  for (const fs::path& script : scripts) {
    if (!Play(phone, script)) return false;
  }
  fmt::print("\nThe journey succeeded.\n");
  return true;
}

}  // namespace
}  // namespace Tavimor::Sandbox

int main(int argc, char** argv) {
  try {
    if (argc < 2) throw Tavimor::ArgumentError("usage: tavimor-demo FOLDER [SCRIPT...]");
    if (Tavimor::Sandbox::RunDemo(argv[1], {argv + 2, argv + argc})) return EXIT_SUCCESS;
    fmt::print(stderr, "tavimor-demo: the journey failed\n");
  } catch (const std::exception& error) {
    fmt::print(stderr, "tavimor-demo: {}\n", error.what());
  }
  return EXIT_FAILURE;
}
