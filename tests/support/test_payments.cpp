/*
 * Puts a recording pay agent, backed by a `TestStore`, under a signed-in player with a payment
 * feature. The agent notes nearly everything asked of it in the store, which also keeps the
 * purchases and may tell the payment service of them. The store belongs to `TestPayments` rather
 * than to the runtime, and `SignIn` links it to each new runtime, so purchases and scripted
 * behaviour carry over a restart.
 */
#include "support/test_payments.h"

#include "platform/scene/component_registry.h"

namespace Tavimor::Testing {
namespace {

using namespace ViviRor::Agent;
using namespace ViviRor::Config;
namespace fs = std::filesystem;

/// A class that the configuration can name, and that the library lacks.
constexpr EnginePayAgent kAgentClass = EnginePayAgent::SteamPayAgent;

/// How the agent finds its store.
struct StoreLink {
  std::shared_ptr<TestStore> Store;
};

class RecordingPayAgent final : public EmptyPayAgent {
 public:
  // Answered without a line in `Calls`.
  Task<PrePayResult> callPrePayInfo(PrePayExtraInfo) override { return CompletedTask(Store().PrePay); }

  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName, int32_t price,
               const std::string& extra) override {
    Note(fmt::format("pay {}|{}|{}|{}|{}", orderId, productId, productName, price, extra));
    // The charge is made first, then reported, all before `callPay` returns. Code that handles the
    // success must therefore cope with it arriving inside its own call.
    if (Store().PaysAtOnce) Hub().Callback().OnPaySuccess(Store().Charge(orderId, productId), *this);
  }

  void callConfirmPaySuccess(const std::string& id) override {
    Note("confirm " + id);
    // A confirmed purchase no longer appears in the default history; an unknown id changes
    // nothing.
    std::erase_if(Store().Unconfirmed, [&](const ParamPay& purchase) { return purchase.channelOrderId == id; });
  }

  void callSetExtra(const std::string& extra) override { Note("extra " + extra); }
  void callConsumeChannelOrder(const std::string& id) override { Note("consume " + id); }

  using EmptyPayAgent::callRequestProductInfo;
  void callRequestProductInfo(std::vector<ProductRequestInfo> products) override {
    std::string line = "products";
    for (const auto& product : products)
      line += fmt::format(" {}:{}", product.id, static_cast<int>(product.consumeType));
    Note(line);
  }

  Task<TestStore::Prices> callGetMetaProductsInfo() override {
    Note("prices");
    return Store().OnPrices ? Store().OnPrices() : EmptyPayAgent::callGetMetaProductsInfo();
  }

  Task<TestStore::Purchases> callGetHistoryOrders(std::string extra) override {
    Note("history " + extra);
    return Store().OnHistory ? Store().OnHistory() : CompletedTask(Store().Unconfirmed);
  }

  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override {
    std::string line = "keep";
    // An order without a third-party id still adds its space, so one such order alone gives "keep
    // ".
    for (const CacheOrderInfo& order : orders) line += " " + order.ThirdPartyOrderId.value_or("");
    Note(line);
  }

 private:
  // Looked up anew on each call, because the registry creates the agent and gives it no store.
  static TestStore& Store() { return *Runtime::Current().Get<StoreLink>().Store; }
  static void Note(std::string line) { Store().Calls.push_back(std::move(line)); }
};

void RegisterAgent() {
  ComponentRegistry::Instance().RegisterAs<RecordingPayAgent>("ViviRor.Agent." + EnumName(kAgentClass));
}

GameConfig ConfigOf(PayType channel) {
  GameConfig config = DefaultGameConfig();
  config.Distro.PayTypes = {std::make_shared<NativePaymentType>(EnumName(channel))};
  return config;
}

// Registers as a side effect, while the argument for `accounts_` is evaluated, so the class is
// known before the hub is created. The type comes from the same configuration that the hub gets,
// which makes this the agent of the default pay type.
std::vector<TestAgent> RegisteredAgents(PayType channel) {
  RegisterAgent();
  return {{kAgentClass, ConfigOf(channel).GetDefaultPayTypeKey()}};
}

}  // namespace

// Order "12" gives "secret-token-12", "store-12" and "receipt-12". The purchase counts as
// unconfirmed before the service hears of it. The order id must be numeric when the service is
// notified, since `std::stoll` throws otherwise.
ParamPay TestStore::Charge(const std::string& orderId, const std::string& productId) {
  const ParamPay purchase{orderId, productId, kTokenPrefix + orderId, "store-" + orderId, "receipt-" + orderId};
  Unconfirmed.push_back(purchase);
  if (NotifiesService) Service.MarkPaid(std::stoll(orderId), *purchase.channelOrderId);
  return purchase;
}

// The store's service is built from `accounts_`, which must therefore stay declared before
// `store_`.
TestPayments::TestPayments(TestRuntime& runtime, Options options)
    : runtime_(runtime),
      options_(options),
      accounts_(runtime, RegisteredAgents(options.Channel), ConfigOf(options.Channel)),
      store_(std::make_shared<TestStore>(
          TestStore{.Service = {accounts_.Backend(), accounts_.Service(), Sandbox::PayService::Proof::StoreNotice}})) {
  SignIn();
}

void TestPayments::Start() {
  RegisterAgent();
  accounts_.Start();
  SignIn();
}

// The store is linked first, so that the agent can reach it during the sign-in. Exactly one of the
// two sign-ins runs: before the feature exists, or after, when the feature can respond to it.
// Settling before the clear keeps the start's own calls out of what a test sees.
void TestPayments::SignIn() {
  runtime_->Get<StoreLink>().Store = store_;
  if (!options_.Listed) accounts_.SignIn();
  runtime_->Provide<Feature>(std::make_shared<Feature>(accounts_.Core()->HttpClient(), options_.DisableLoadingScreen));
  if (options_.Listed) accounts_.SignIn();
  runtime_.Settle();
  store_->Calls.clear();
}

void TestPayments::KillAndStart() {
  const TempFolder left;
  const std::pair<fs::path, fs::path> folders[] = {{runtime_->Folders().Data, left / "data"},
                                                   {runtime_->Folders().Internal, left / "internal"}};
  // Copied while the runtime still lives; whatever the shutdown writes afterwards goes to folders
  // that are then replaced.
  for (const auto& [live, copy] : folders) fs::copy(live, copy, fs::copy_options::recursive);
  runtime_.Shutdown();
  for (const auto& [live, copy] : folders) {
    // A folder cannot be renamed onto one that has contents, so the live one goes first.
    fs::remove_all(live);
    fs::rename(copy, live);
  }
  runtime_.Restart();
  Start();
}

// Goes straight to the hub's callback: the store is not charged, and neither `Unconfirmed` nor
// `Calls` changes.
void TestPayments::Report(const std::optional<ParamPay>& report, PayState state) {
  AgentHub& hub = AgentHub::Instance();
  hub.Callback().OnPay(report, state, hub.Pay());
}

}  // namespace Tavimor::Testing
