// What the library reads from outside, one libFuzzer target each; the environment's FUZZ_TARGET chooses. A finding is a
// crash, a sanitizer's report, a hang, an exception that is none of the library's errors, or a broken `Require`.
#include <cstdlib>
#include <map>

#include "accounts/clients/replies.h"
#include "agents/register.h"
#include "base/files.h"
#include "base/json/json.h"
#include "base/pattern.h"
#include "base/zip.h"
#include "boot/launcher/update_config.h"
#include "boot/utils.h"
#include "gameapi/models.h"
#include "ops/text/hyperlink_glyf.h"
#include "ops/text/hyperlink_text.h"
#include "payments/client/models.h"
#include "payments/mail/models.h"
#include "platform/storage/key_store.h"
#include "platform/ui/input.h"
#include "realname/cache_manager.h"
#include "realname/idcheck/models.h"
#include "sdkkit/config/sdk_config_manager.h"
#include "support/test_accounts.h"

namespace Tavimor::Fuzz {
namespace {

namespace fs = std::filesystem;
using namespace ViviRor::Config;

void Require(bool holds, const char* what) {
  if (holds) return;
  fmt::print(stderr, "Not so: {}\n", what);
  std::abort();
}

/// Splits off the first line, which chooses among a target's entrances.
std::string_view TakeLine(std::string_view& input) {
  std::string_view line = input;
  input = TakeSuffix(line, line.find('\n')).value_or("");
  return line;
}

class Target {
 public:
  virtual ~Target() = default;
  virtual void Feed(std::string_view input) = 0;

  Testing::TestRuntime Runtime;
};

/// Nothing for a text that is refused. What is accepted must come out of a second round as it did of the first.
template <typename Model>
std::optional<Model> ReadModel(std::string_view text) {
  std::optional<Model> model;
  std::string written;
  try {
    model = Json::Read<Model>(text);
    written = Json::Write(*model);
  } catch (const Json::JsonError&) {
    return std::nullopt;
  }
  Require(Json::Write(Json::Read<Model>(written)) == written, "what was written reads back the same");
  return model;
}

struct Replies : Target {
  void Feed(std::string_view input) override {
    ReadModel<Marrowglen::Game::V1::ApiPlayerData>(input);
    ReadModel<Services::UserAuthService::LoginReply>(input);
    ReadModel<Services::Core::Errors::ErrorResponse>(input);
    ReadModel<Payment::V1::ListSKUReply>(input);
    ReadModel<Payment::V1::ListOrderReply>(input);
    ReadModel<MailService::V1::GetMailsResponse>(input);
    ReadModel<Idcheck::V1::GetIdentityResponse>(input);
    ReadModel<Idcheck::V1::GetIdentityVNResponse>(input);
    ReadModel<Json::Value>(input);
  }
};

struct UpdateConfiguration : Target {
  void Feed(std::string_view input) override {
    auto config = ReadModel<Boot::UpdateConfig>(input);
    if (!config || !config->Hotfix) return;
    std::vector<Boot::UpdateInfo>& archives = config->Hotfix->AssetsUpdateInfo;
    Utils::Sort(archives, [](const auto& a, const auto& b) {
      return static_cast<int>(Utils::VersionCheck(a.version, b.version));
    });
    for (const Boot::UpdateInfo& archive : archives) {
      Utils::ConvertBytesToReadableUnit(archive.size);
      if (const auto url = Url::Parse(archive.cdn))
        Require(Url::Parse(url->ToString())->Origin() == url->Origin(), "a URL keeps its origin");
      const fs::path& data = Runtime->Folders().Data;
      Require(!IsPlainFileName(archive.version) || (data / archive.version).lexically_normal().parent_path() == data,
              "a plain name stays in its folder");
    }
  }
};

struct Archives : Target {
  void Feed(std::string_view input) override {
    const Testing::TempFolder folder;
    const fs::path content = folder / "outer/content";
    ReplaceFile(folder / "archive.zip", input);
    try {
      ExtractZip(folder / "archive.zip", content);
    } catch (const Error&) {
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder.Path())) {
      const bool expected =
          entry == folder / "archive.zip" || entry == folder / "outer" || IsInsideFolder(entry, content);
      Require(expected && !entry.is_symlink(), "nothing leads out of the folder");
    }
  }
};

/// The input is each file as it stands, and then its content under the right key.
struct EncryptedFiles : Target {
  void Feed(std::string_view input) override {
    const BuildSettings& settings = Runtime->Settings();
    Load<GameConfig>(input, settings.ConfigurationKey);
    Load<ProjectConfig>(input, settings.ProjectPassword);
    Load<RealName::RealNameCacheDataDict>(input, settings.RealNameCacheKey);
    Load<RealName::AntiAddictionCacheDataDict>(input, settings.RealNameCacheKey);
    Require(!KeyStore::Instance().Decrypt(input), "a forged secret is refused");
  }

  template <typename Content>
  void Load(std::string_view input, const std::string& key) {
    const fs::path file = Runtime->Folders().Data / "file";
    for (const std::string& bytes :
         {std::string(input), ViviRor::Util::EncryptHandler::Encrypt(std::string(input), key)}) {
      ReplaceFile(file, bytes);
      ViviRor::Util::JsonUtil::LoadJsonWithCrypt<Content>(file, key);
    }
  }
};

/// The first line names the message, and the rest is its argument. The hub and every agent get it.
struct AndroidMessages : Target {
  static std::vector<Testing::TestAgent> Agents() {
    ViviRor::RegisterAgents();
    return {{EngineAccountAgent::AndroidAccountAgent}, {EngineAccountAgent::ShangYouAccountAgent},
            {EnginePayAgent::AndroidPayAgent},         {EnginePayAgent::GooglePlayPayAgent},
            {EnginePayAgent::Game4399PayAgent},        {EnginePayAgent::BiliBiliPayAgent},
            {EnginePayAgent::ShangYouPayAgent},        {EnginePayAgent::GlobalAggregationAgent},
            {EngineAdAgent::AndroidAdAgent},           {EngineAdAgent::ShangYouAdAgent},
            {EngineSpecialAgent::AndroidSpecialAgent}, {EngineSpecialAgent::GooglePlaySpecialAgent}};
  }

  void Feed(std::string_view input) override {
    const std::string_view message = TakeLine(input);
    const std::string argument = ReplaceInvalidUtf8(input);
    hub->Owner().Send(message, argument);
    for (const auto& agent : hub->Owner().Children()) agent->Send(message, argument);
    Runtime.Frame();
    hub.Android().ClearCalls();
  }

  Testing::TestHub hub{Runtime, Agents()};
};

/// The portal's page for binding an e-mail address sends the input as a message.
struct PageMessages : Target {
  PageMessages() { accounts.SignIn(); }

  void Feed(std::string_view input) override {
    accounts->BindEmail();
    Runtime.Advance(1s, 250ms);
    Testing::TestCore::Page()->Navigate("tavimor://" + std::string(input));
    Runtime.Frame();
    if (const auto page = Testing::TestCore::Page()) page->PressClose();
    Runtime.Advance(1s, 250ms);
    accounts.Core().Android().ClearCalls();
  }

  Testing::TestAccounts accounts{Runtime};
};

struct LinkMarkup : Target {
  void Feed(std::string_view input) override {
    for (const Ref<Ui::Text>& label : labels) {
      label->SetValue(ReplaceInvalidUtf8(input));
      for (const float x : {5.0F, 50.0F, 500.0F}) Ui::Click(label->Owner(), {x, -5});
    }
  }

  const Ref<Ui::Text> labels[2] = {Node::Create()->Add<TavimorHyperlinkText>(),
                                   Node::Create()->Add<Utils::GlyfExtension::HyperLinkGlyf>()};
};

/// The first line is the expression, and the rest the text. A refusal of either is an answer; what is found must lie
/// in the text, in order, and be what each way of searching finds alike.
struct Patterns : Target {
  void Feed(std::string_view input) override {
    const std::string_view expression = TakeLine(input);
    std::optional<Pattern> pattern;
    try {
      pattern.emplace(expression);
    } catch (const ArgumentError&) {
      return;
    }
    const auto answer = [](auto&& search) -> std::optional<decltype(search())> {
      try {
        return search();
      } catch (const FormatError&) {
        return std::nullopt;
      }
    };
    const auto all = answer([&] { return pattern->FindAll(input); });
    const auto first = answer([&] { return pattern->Find(input); });
    const auto replaced = answer([&] { return pattern->ReplaceAll(input, ""); });
    answer([&] { return pattern->MatchesWhole(input); });
    if (!all) return;
    size_t end = 0, found = 0;
    for (const Pattern::Match& match : *all) {
      Require(match.Offset >= end && match.End() <= input.size() && match.Text().data() == input.data() + match.Offset,
              "matches lie in the text, in order");
      end = match.End();
      found += match.Text().size();
    }
    if (first) Require(first->has_value() == !all->empty(), "a search finds what the first of all finds");
    if (first && *first && !all->empty()) Require((*first)->Offset == all->front().Offset, "the first is found first");
    if (replaced) Require(replaced->size() == input.size() - found, "what is found is what is replaced");
  }
};

template <typename T>
std::unique_ptr<Target> Make() {
  return std::make_unique<T>();
}

std::unique_ptr<Target> MakeChosenTarget() {
  const std::map<std::string_view, std::unique_ptr<Target> (*)()> targets = {
      {"replies", Make<Replies>},
      {"update-config", Make<UpdateConfiguration>},
      {"archives", Make<Archives>},
      {"encrypted-files", Make<EncryptedFiles>},
      {"android-messages", Make<AndroidMessages>},
      {"page-messages", Make<PageMessages>},
      {"link-markup", Make<LinkMarkup>},
      {"patterns", Make<Patterns>}};
  const char* name = std::getenv("FUZZ_TARGET");
  Require(name && targets.contains(name), "FUZZ_TARGET names a folder of fuzz/seeds");
  return targets.at(name)();
}

}  // namespace
}  // namespace Tavimor::Fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace Tavimor;
  static const auto target = Fuzz::MakeChosenTarget();
  target->Feed({reinterpret_cast<const char*>(bytes), size});

  // Handlers' exceptions are logged, not thrown, and those of the standard library mean a check that is missing.
  for (const std::string& line : target->Runtime.Log().Lines(LogLevel::Exception)) {
    Fuzz::Require(!line.starts_with("std::"), line.c_str());
  }
  target->Runtime.Log().Clear();
  return 0;
}
