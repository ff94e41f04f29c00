/*
 * Carries purchases, prices and order history between the Google Play side and the game, as
 * callbacks or as tasks. A price request joins one process-wide pending request; arriving products
 * go into the shared catalogue, and the answer is then read back from there. History comes in
 * batches that are gathered until the count announced by an end marker is reached, which sets a
 * flag and completes the task. Orders can also be cached in an encrypted file, and confirming one
 * removes it from there.
 */
#include "agents/pay/google_play_pay_agent.h"

#include <utility>

#include "agents/message_text.h"
#include "base/numbers.h"
#include "platform/device/device.h"
#include "platform/runtime/build_settings.h"
#include "platform/runtime/runtime.h"
#include "sdkkit/agent/agent_hub.h"
#include "sdkkit/config/product_catalogue.h"
#include "sdkkit/files/json_util.h"
#include "sdkkit/logs/log_utils.h"

namespace ViviRor::Agent {
namespace {

using Config::ProductInfoIAP;
using Config::StoreManagerIAP;
using MetaResult = GooglePlayPayAgent::MetaResult;
using SkuInfo = GooglePlayPayAgent::GoogleSkuInfo;
using Orders = std::vector<ParamPay>;

constexpr std::string_view kNoNewProduct = "no new product to request";
constexpr std::string_view kHistorySentField = "hasSendPurchaseFinish";
constexpr std::string_view kEndMarkerOrderId = "-1";
constexpr std::string_view kNoCacheYet = "[中台] GooglePay 目前还未有订单缓存";
constexpr int32_t kLegacyOrderCode = 10001;

/// The request for prices that awaits the store's answer. The process has one store, whichever agent asks it.
class MetaRequest {
 public:
  static MetaRequest& Instance() { return Runtime::Current().Get<MetaRequest>(); }

  bool IsPending() const { return source_ && !source_->IsDone(); }

  // Callers that ask while a request is pending get the task of the same source, so one answer
  // serves them all. A source that is done cannot take another result, so the next caller gets a
  // new one.
  Task<MetaResult> Join() {
    if (!IsPending()) source_.emplace();
    return source_->GetTask();
  }

  void Complete(MetaResult result) const {
    if (source_) source_->TrySetResult(std::move(result));
  }

 private:
  std::optional<CompletionSource<MetaResult>> source_;
};

// The list is empty but present. `isOk` is what tells this failure from a success in which none of
// the wanted products is known.
MetaResult NoProducts() { return {.isOk = false, .Data = std::vector<BasePayAgent::MetaProductInfo>()}; }

ParamPay ToPurchase(const Json::Object& purchase) {
  return {.orderId = MemberText(purchase, "orderId"),
          .productId = MemberText(purchase, "productId"),
          .purchaseToken = MemberText(purchase, "purchaseToken"),
          .channelOrderId = MemberText(purchase, "channelOrderId"),
          .extra = MemberText(purchase, "extra")};
}

// Edits the value in place. The key matches in any letter case, so "Receipt" is masked too. An
// empty receipt stays as it is, which lets the log show that there was none.
void MaskReceipts(Json::Value& value) {
  if (value.IsArray()) {
    for (Json::Value& element : value.AsArray()) MaskReceipts(element);
  } else if (value.IsObject()) {
    for (auto& [key, member] : value.AsObject()) {
      if (EqualsIgnoreCase(key, "receipt") && !member.ToString().empty()) member = kMasked;
    }
  }
}

/// There is no telling where the receipts are in a text that is not JSON, so all of it is masked.
std::string WithoutReceipts(const std::string& answer) {
  std::optional<Json::Value> skus = Json::TryParse(answer);
  if (!skus) return std::string(kMasked);
  MaskReceipts(*skus);
  return skus->ToString();
}

std::vector<SkuInfo> ParseSkus(const std::string& answer) {
  // Logged before parsing, so an answer that cannot be read still leaves a trace. Only the log
  // gets the masked text; the parser needs the original.
  Util::LogUtils::ShowLog("GooglePlayPayAgent", "Engine get" + WithoutReceipts(answer));
  auto skus = Util::JsonUtil::ParseJson<std::vector<SkuInfo>>(answer);
  if (!skus) throw FormatError("The answer holds no list of products.");
  if (Device::Instance().Info().IsDebugBuild) {
    // The views point into the strings of `skus`, so they must be used before the list is moved
    // out below.
    std::vector<std::string_view> ids;
    for (const SkuInfo& sku : *skus) ids.push_back(sku.id);
    Log::Info("recvProductInfoSuccess:{}", Join(ids, ","));
  }
  return std::move(*skus);
}

/// Returns whether the list has ended.
bool StoreProducts(const std::vector<SkuInfo>& skus) {
  bool complete = false;
  std::vector<ProductInfoIAP> products;
  for (const SkuInfo& sku : skus) {
    // The end mark is tested first, so an entry that carries it is not stored, even if it has
    // metadata. Two entries with metadata followed by an end mark store two products and return
    // true.
    if (sku.isFinish) {
      Log::Info("获取到最后一个sku数据");
      complete = true;
    } else if (sku.metadata) {
      products.push_back(sku.ToProductInfoIAP());
    } else {
      Log::Info("有SKU metadata为空 isFinish{}", BoolText(sku.isFinish));
    }
  }
  StoreManagerIAP::Instance().ReplaceProducts(std::move(products), false);
  return complete;
}

}  // namespace

ProductInfoIAP SkuInfo::ToProductInfoIAP() const {
  const GoogleSkuMeta& meta = metadata.value();
  // Prices are kept as hundredths in 32 bits: 4.99 becomes 499. A price of 30000000 would need
  // 3000000000, which is above 2147483647, so it is refused instead of wrapping round.
  const int64_t hundredths = (meta.localizedPrice * 100).ToInt64();
  // Thrown before `StoreProducts` reaches the catalogue, so one such price keeps its whole batch
  // out.
  if (!std::in_range<int32_t>(hundredths)) throw ArgumentError("The price of " + id + " is out of range.");
  return ProductInfoIAP(id, meta.localizedTitle, meta.isoCurrencyCode).SetPrice(static_cast<int32_t>(hundredths));
}

// These handlers are registered by name, so the strings must match the names that the messages
// carry.
GooglePlayPayAgent::GooglePlayPayAgent() {
  Accept("callSetVarnekUserId", &GooglePlayPayAgent::callSetVarnekUserId);
  Accept("callSetVarnekPlayerId", &GooglePlayPayAgent::callSetVarnekPlayerId);
  Accept("callRestoreAllUnConsumeProducts", &GooglePlayPayAgent::callRestoreAllUnConsumeProducts);
  Accept("recvSdkNotInit", &GooglePlayPayAgent::recvSdkNotInit);
}

void GooglePlayPayAgent::callSetVarnekUserId(const std::string& userId) { Call("callSetVarnekUserId", userId); }

void GooglePlayPayAgent::callSetVarnekPlayerId(const std::string& playerId) { Call("callSetVarnekPlayerId", playerId); }

// Only an empty text gives no order. Any other text must be a JSON object, or `ParseObject`
// throws.
std::optional<ParamPay> GooglePlayPayAgent::ConvertArgToPurchaseInfo(const std::string& arg) {
  if (!arg.empty()) return ToPurchase(ParseObject(arg));
  Log::Info("google ConvertArgToPurchaseInfo is null or empty");
  return std::nullopt;
}

// There are three outcomes: an empty message is reported as unknown with a blank order, an order
// with an id as paid, and an order without one as failed.
void GooglePlayPayAgent::recvPaySuccess(const std::string& arg) {
  const SdkCallback& callback = Hub().Callback();
  std::optional<ParamPay> order = ConvertArgToPurchaseInfo(arg);
  if (!order) return callback.OnPayUnknown(ParamPay(), *this);
  if (!order->orderId.value_or("").empty()) return callback.OnPaySuccess(order, *this);

  // The reason travels in `extra` and replaces what the store had put there.
  order->extra = Json::Write(PurchaseFailDetail{"Has A Legacy Order Need To Band!", kLegacyOrderCode});
  callback.OnPayFail(order, *this);
}

void GooglePlayPayAgent::callConfirmPaySuccess(const std::string& thirdPartyOrderId) {
  // The confirmation goes first: if it throws, the order stays in the cache.
  AndroidPayAgent::callConfirmPaySuccess(thirdPartyOrderId);
  RemoveOrderFromPendingKeychain(thirdPartyOrderId);
  Log::Info("callConfirmPaySuccess thirdPartyOrderId:{}", thirdPartyOrderId);
}

bool GooglePlayPayAgent::callHasFetchProductFinish() const { return Get<bool>("hasFetchProductFinish"); }

Task<MetaResult> GooglePlayPayAgent::callGetMetaProductsInfo() {
  Log::Info(
      "中台，当前GooglePlay包体对应的GooglePlayPayAgent版本：0.4.39，如遇报错请检查中台配置面板的对应版本是否正确!");
  // These checks come before `Join`, so a request that cannot be sent leaves no pending task
  // behind.
  if (!SdkInited()) {
    Log::Info("Googel pay agent callGetMetaProductsInfo Fail . Not initialized.");
    return CompletedTask(NoProducts());
  }
  if (!requestInfoCaches) {
    Log::Error("------还未设置需要向谷歌拉取的商品列表------时机不对哈");
    return CompletedTask(NoProducts());
  }
  // Once the store has delivered its products, the catalogue answers and no request is sent.
  if (callHasFetchProductFinish()) return CompletedTask(KnownProducts());

  Task<MetaResult> answer = MetaRequest::Instance().Join();  // first, because the answer may come inside the call
  recvInitProductInfos("");
  return answer;
}

// Goes through the wanted ids in their own order and leaves out those that the catalogue lacks.
// With three wanted and two known, `Data` has two entries and `isOk` is still true.
MetaResult GooglePlayPayAgent::KnownProducts() const {
  std::vector<MetaProductInfo> prices;
  for (const ProductRequestInfo& wanted : requestInfoCaches.value_or(std::vector<ProductRequestInfo>())) {
    if (const ProductInfoIAP* product = StoreManagerIAP::Instance().GetProduct(wanted.id)) {
      prices.push_back({wanted.id, product->PriceText(), product->isoCurrencyCode});
    }
  }
  return {.isOk = true, .Data = std::move(prices)};
}

// Handles each message of the product list. A batch is stored whether or not anyone waits, and a
// waiting request is completed only when the list has ended.
void GooglePlayPayAgent::recvProductInfoSuccess(const std::string& answer) {
  if (answer.empty()) return;
  const MetaRequest& request = MetaRequest::Instance();
  if (answer == kNoNewProduct) {
    // "Nothing new" counts as an answer only when the store has also finished fetching. Otherwise
    // the request goes on waiting for the products.
    if (!callHasFetchProductFinish() || !request.IsPending()) return;
    Log::Info("中台：获取谷歌商品数据完成！");
    return request.Complete(KnownProducts());
  }

  try {
    // `StoreProducts` has to stand first in this condition: with the operands swapped, products
    // that arrive while nobody waits would not be stored.
    if (!StoreProducts(ParseSkus(answer)) || !request.IsPending()) return;
    Log::Info("[中台] GooglePlay Pay 完成sku拉取 ，数量{0}", StoreManagerIAP::Instance().products.size());
    request.Complete(KnownProducts());
  } catch (const std::exception& error) {
    Log::Error("recvProductInfoSuccess Catch Exception!  {}", Describe(error));
    // Without this, the callers that joined the request would go on waiting after an unreadable
    // batch.
    request.Complete(NoProducts());
  }
}

void GooglePlayPayAgent::recvSdkNotInit() {
  Log::Info("中台：Google Play Not Init0！");
  // With no request waiting, the message is only logged.
  if (!MetaRequest::Instance().IsPending()) return;
  Log::Info("中台：Google Play Not Init1！");
  MetaRequest::Instance().Complete(NoProducts());
}

bool GooglePlayPayAgent::callHasFetchPurchaseFinish() const { return Get<bool>(kHistorySentField); }

void GooglePlayPayAgent::callSetHasFetchPurchaseFinish(bool finished) { Set(kHistorySentField, finished); }

Task<Orders> GooglePlayPayAgent::callGetHistoryOrders(std::string extra) {
  Log::Info("[中台]get googel history orders");
  if (!callHasFetchPurchaseFinish()) {
    Log::Info("[中台]get googel history orders error ,当前还有订单数据未发送到Engine，请等待。");
    // While the store is still sending, a second caller shares the task of the request that is
    // already under way.
    if (recvHistoryOrderTask) return recvHistoryOrderTask->GetTask();
    // Not an empty list: the caller would keep that as the user's history.
    return FailedTask<Orders>(std::make_exception_ptr(InvalidOperationError("The store cannot list its orders now.")));
  }

  // Clears the orders and counts of the previous request, which would otherwise be added to the
  // new ones.
  history_ = {};
  Task<Orders> answer = recvHistoryOrderTask.emplace().GetTask();  // first, because the answer may come inside the call
  callRestoreAllUnConsumeProducts(extra);
  return answer;
}

void GooglePlayPayAgent::recvHistoryOrders(const std::string& batch) {
  // Batches are read only while the flag is unset, so one that comes after the end adds nothing to
  // the history.
  if (!batch.empty() && !callHasFetchPurchaseFinish()) ReadHistoryBatch(batch);
  // The flag is asked for again because reading the batch may just have set it. An empty batch
  // gets here too and completes the task if the flag is already set.
  if (recvHistoryOrderTask && callHasFetchPurchaseFinish())
    recvHistoryOrderTask->TrySetResult(history_.resultOrderList);
}

void GooglePlayPayAgent::ReadHistoryBatch(const std::string& batch) {
  // These are references into `history_`, so the list and both counts carry over from one batch to
  // the next.
  auto& [orders, announced, received] = history_;
  const Json::Value elements = Json::Parse(batch);
  for (const Json::Value& element : elements.AsArray()) {
    ParamPay order = ToPurchase(element.AsObject());
    // The end marker is not an order. Its `extra` holds the number of orders to expect, and a text
    // there that is not an integer throws `FormatError`.
    if (order.orderId == kEndMarkerOrderId) {
      announced = RequireInteger(order.extra.value_or(""));
      Log::Info("[中台]GooglePlay 收到原生的订单发送结束消息。需要等待的订单数量为:{0},当前已经等待:{1}", announced,
                received);
    } else {
      orders.push_back(std::move(order));
      ++received;
    }
  }
  // The marker may overtake some orders, so the counts decide and not its arrival. If a batch
  // brings two orders and a marker that says 3, this returns; one more order in the next batch
  // makes 3 and ends the history.
  if (received < announced) return;

  Log::Info("[中台]GooglePlay 已经收到原生的所有订单。需要等待的订单数量为:{0},当前已经等待:{1}", announced, received);
  // On return, `recvHistoryOrders` sees this flag and completes the waiting task with the gathered
  // orders.
  callSetHasFetchPurchaseFinish(true);
  received = 0;
}

void GooglePlayPayAgent::callRestoreAllUnConsumeProducts(const std::string& extra) {
  Call("callRestoreAllUnConsumeProducts", extra);
}

void GooglePlayPayAgent::recvRestoreOrder(const std::string& arg) {
  // An empty message is dropped here, while `recvPaySuccess` reports one as an unknown payment.
  if (const auto order = ConvertArgToPurchaseInfo(arg)) Hub().Callback().OnRestoreSuccess(order, *this);
}

// Installed apps have the file under this spelling.
std::filesystem::path GooglePlayPayAgent::GameConfigPath() { return Runtime::Current().Folders().Data / "OCahce.txt"; }

const std::string& GooglePlayPayAgent::secretKey() { return Runtime::Current().Settings().OrderCacheKey; }

auto GooglePlayPayAgent::LoadOrderCaches() -> std::optional<OrderCaches> {
  const std::filesystem::path path = GameConfigPath();
  Log::Info("路径打印{}", path.string());
  auto caches = Util::JsonUtil::LoadJsonWithCrypt<OrderCaches>(path, secretKey());
  // A missing file is normal before the first save. Only a file that exists and still yields no
  // cache is logged as an error.
  if (!caches && Util::FileUtil::Exists(path)) Log::Error("[中台] GooglePlay 反序列化订单缓存失败！");
  return caches;
}

void GooglePlayPayAgent::SaveOrderCache(const OrderCaches& caches) {
  Util::JsonUtil::SaveJsonWithCrypt(caches, GameConfigPath(), secretKey());
}

void GooglePlayPayAgent::callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) {
  std::optional<OrderCaches> caches = LoadOrderCaches();
  if (!caches) {
    Log::Info(kNoCacheYet);
    caches = OrderCaches();
  }
  // Adds to the orders already in the file, since saving writes the whole cache anew.
  caches->orderList.insert(caches->orderList.end(), orders.begin(), orders.end());
  SaveOrderCache(*caches);
}

void GooglePlayPayAgent::RemoveOrderFromPendingKeychain(const std::string& thirdPartyOrderId) {
  std::optional<OrderCaches> caches = LoadOrderCaches();
  if (!caches) return Log::Info(kNoCacheYet);
  const auto is_confirmed = [&](const CacheOrderInfo& order) { return order.ThirdPartyOrderId == thirdPartyOrderId; };
  // Removes every entry with this id, and writes the file only if there was one.
  if (std::erase_if(caches->orderList, is_confirmed) > 0) SaveOrderCache(*caches);
}

}  // namespace ViviRor::Agent
