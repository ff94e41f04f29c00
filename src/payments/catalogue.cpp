// The payment feature's catalogue: listing it, installing it into the pay agent, and the store's prices.
#include <algorithm>

#include "base/decimal.h"
#include "base/json/json.h"
#include "payments/payment.h"
#include "payments/steps.h"
#include "platform/runtime/log.h"
#include "sdkkit/util/throttle.h"

namespace Tavimor::Services::Accounts::Features {
namespace {

using Tavimor::Payment::V1::PayType;
using Tavimor::Payment::V1::SKUType;
using ViviRor::Agent::BasePayAgent;
using Products = std::vector<BasePayAgent::MetaProductInfo>;
using Prices = BasePayAgent::IResult<Products>;
namespace ThrottleUtils = ViviRor::Util::ThrottleUtils;

constexpr const char* kThrottleTag = "Pay";
constexpr int kPriceAttempts = 3;
constexpr Duration kPriceAttemptLimit = 10s;
constexpr Duration kPriceRetryPause = 3s;
constexpr int kPriceDecimals = 2;

std::optional<GenericItemConfig> ItemConfigOf(const SKU& sku) {
  return Json::Read<std::optional<GenericItemConfig>>(sku.Item_config.value_or(""));
}

/// A SKU that `action` fails on is logged, and costs the others nothing.
template <typename Skus, typename Visit>
void ForEachSku(Skus& skus, Visit action) {
  for (auto& sku : skus) {
    try {
      action(sku);
    } catch (const std::exception& error) {
      Log::Error("sku:{} {}", sku.Id.ToString(), Describe(error));
    }
  }
}

std::pair<BasePayAgent::ConsumeType, std::string_view> ConsumeTypeOf(SKUType type) {
  using enum BasePayAgent::ConsumeType;
  if (type == SKUType::Consumable) return {Consumable, "Consumable"};
  if (type == SKUType::Subscription) return {BasePayAgent::ConsumeType::Subscription, "Subscription"};
  return {UnConsumable, "UnConsumable"};
}

void InstallSkus(BasePayAgent& agent, const std::vector<SKU>& skus) {
  std::vector<BasePayAgent::ProductRequestInfo> requests;
  PayType payType = PayType::GooglePlay;
  ForEachSku(skus, [&](const SKU& sku) {
    const std::optional<GenericItemConfig> config = ItemConfigOf(sku);
    if (!config) throw FormatError("The SKU has no item configuration.");
    const auto [consumeType, consumeTypeName] = ConsumeTypeOf(sku.Type);
    Log::Info("sku:{} productId:{} consumeType:{}", sku.Id.ToString(), config->ProductId, consumeTypeName);
    if (!config->ProductId.empty()) requests.push_back({config->ProductId, consumeType, sku.Id});
    payType = sku.Pay_type;
  });
  agent.callSetExtra(EnumName(payType));
  agent.callRequestProductInfo(std::move(requests));
}

/// Not ok when the store did not give its prices, and when a newer installation or the caller's end has stopped it.
Task<Prices> RefreshAndSubscribeGetMetaProductsInfo(Ref<BasePayAgent> agent, CancellationToken superseded) {
  int answers = 0;
  for (int attempt = 1; attempt <= kPriceAttempts; ++attempt) {
    try {
      Prices prices = co_await Step(Timeout(kPriceAttemptLimit, agent->callGetMetaProductsInfo()), superseded);
      ++answers;
      if (prices.isOk) {
        Log::Info("中台：获取原生商品信息成功 当前第{0}次", answers);
        co_return prices;
      }
      Log::Info("中台：获取原生商品信息失败，3秒后重试 当前第{0}次，总计{1}次", answers, kPriceAttempts);
      throw Error("Result is false");
    } catch (const std::exception& error) {
      if (superseded.IsCancelled()) co_return Prices();
      Log::Warning(Describe(error));
    }
    co_await WhenDone(Delay(kPriceRetryPause, superseded));
    if (superseded.IsCancelled()) co_return Prices();
  }
  Log::Info("中台：获取原生商品信息异常 Observable终止 当前第{0}", answers);
  co_return Prices();
}

void OverrideLocalizedPrice(SKU& sku, const Products& products) {
  Log::Info("[中台] 打印skuname:{}", sku.Name);
  const std::string productId = ItemConfigOf(sku).value_or(GenericItemConfig()).ProductId;
  if (productId.empty()) {
    return Log::Error("GM sku id{0}的itemConfig为null，或者其Item_config的ProductId为空，请检查", sku.Id.ToString());
  }
  const auto product = std::ranges::find(products, productId, &BasePayAgent::MetaProductInfo::id);
  if (product == products.end() || product->price.empty()) return;
  sku.Loc_price = product->isoCurrencyCode + " " + Decimal::Parse(product->price).Round(kPriceDecimals).ToString();
  Log::Info("isoCurrencyCode:{} nativeProduct:{}", product->isoCurrencyCode, sku.Loc_price);
}

}  // namespace

/// One run of `ListSku` and those who wait for it. It starts with the first of them, and is given up with the last.
struct Payment::Listing {
  Task<ListSkuResult> Outcome;
  CancellationSource Work;
  int Subscribers = 0;
};

void Payment::AddThrottleMethod() {
  ThrottleUtils::AddThrottleMethod(
      {.Tag = kThrottleTag, .DetectTimes = 1000, .LimitCounts = 3, .BaseLockTime = 3000, .DeltaTimes = 3000});
}

void Payment::InitializePayAgent(bool signedIn) {
  if (signedIn) ListSku().Subscribe(nullptr).Detach();
}

Observable<ListSkuResult> Payment::ListSku() {
  Log::Info("客户端开始拉取Sku");
  if (waitObservable) {
    Log::Info("当前有ListSku任务在进行，需要等待统一返回的结果！");
  } else if (ThrottleUtils::CanExecute(kThrottleTag)) {
    waitObservable = std::make_shared<Listing>();
  } else {
    Log::Info("太频繁");
    return Observable<ListSkuResult>::FromTask(
        CompletedTask(ListSkuResult::Err({.Error = ListSkuErrorKind::ListSkutThrottled,
                                          .Exception = std::make_exception_ptr(Error("调用接口太频繁！"))})));
  }
  return Observable<ListSkuResult>([self = shared_from_this(), listing = waitObservable](CancellationToken token) {
    return self->Join(listing, std::move(token));
  });
}

Task<ListSkuResult> Payment::Join(std::shared_ptr<Listing> listing, CancellationToken token) {
  if (!listing->Outcome) listing->Outcome = OrUnknownError(ListAndInstall(listing->Work.Token()));
  ++listing->Subscribers;
  const Task<ListSkuResult> outcome = Step(listing->Outcome, token);
  co_await WhenDone(outcome);

  const bool ended = listing->Outcome.IsDone();
  const bool abandoned = --listing->Subscribers == 0 && !ended;
  if (ended) isReady() = true;
  if ((ended || abandoned) && waitObservable == listing) waitObservable.reset();
  if (abandoned) std::exchange(*listing, {}).Work.Cancel();
  co_return co_await outcome;
}

Task<ListSkuResult> Payment::ListAndInstall(CancellationToken token) {
  // The service's reply may be in hand before the call that asked for it has returned. Starting in a later frame keeps
  // the whole listing out of the call that subscribes: the callers of this frame all share it, and if they all give it
  // up before it starts, nothing is asked of the service or the store.
  co_await InNextFrame();
  token.ThrowIfCancelled();
  ListSkuResult catalogue = co_await Step(FetchCatalogue(), token);
  const StorePrices prices = co_await Step(InstallSkuListForNativeClient(catalogue.Data, token), token);
  if (!prices.isOk) co_return ListSkuResult::Err({ListSkuErrorKind::PaymentModuleNotReady});
  if (prices.Data) ForEachSku(catalogue.Data, [&](SKU& sku) { OverrideLocalizedPrice(sku, *prices.Data); });
  co_return catalogue;
}

Observable<ListSkuResult> Payment::ListSkuInitPayment() {
  return Observable<ListSkuResult>(
      [self = shared_from_this()](const auto&) { return OrUnknownError(self->FetchCatalogue()); });
}

Task<ListSkuResult> Payment::FetchCatalogue() {
  co_return ListSkuResult::Ok((co_await ObserveOnMainThread(Client.ListSKUAsync({}))).Skus);
}

Task<bool> Payment::EnsurePaymentModuleReady(CancellationToken token) {
  if (isReady()) co_return true;
  const ListSkuResult catalogue = co_await Step(ListSkuInitPayment().Start(), token);
  if (!catalogue.IsOk()) co_return false;
  co_return (co_await Step(InstallSkuListForNativeClient(catalogue.Data, token), token)).isOk;
}

Task<Payment::StorePrices> Payment::InstallSkuListForNativeClient(const std::vector<SKU>& skus,
                                                                  const CancellationToken& dropped) {
  const Ref<PayAgent> agent = GetPayAgent();
  InstallSkus(*agent, skus);
  // Whoever installs last owns the fetch of the prices; it stops asking the store once its caller is gone.
  std::exchange(LastWaitMetaInfo, CancellationSource(dropped)).Cancel();
  return RefreshAndSubscribeGetMetaProductsInfo(agent, LastWaitMetaInfo.Token());
}

}  // namespace Tavimor::Services::Accounts::Features
