#include "lobby.h"

#include "accounts/sdk/account_sdk.h"
#include "base/async/waits.h"
#include "base/scope_exit.h"
#include "boot/service/tavimor_service.h"
#include "gameapi/clients.h"
#include "payments/mail/mail.h"
#include "payments/payment.h"
#include "platform/scene/template.h"
#include "platform/ui/controls.h"
#include "platform/ui/layout.h"
#include "realname/identity/real_name_client.h"
#include "realname/limits/anti_addiction_client.h"
#include "realname/server_time_poller.h"

namespace SampleGame {

using Generated::TavimorSdkClient::TavimorService;
using Payment::V1::Order;
using Payment::V1::OrderStatus;
using Payment::V1::SKU;
using Services::Accounts::Sdk::SdkEvents;

static TavimorService& Sdk() { return TavimorService::GetSdk(); }

void Lobby::OnStart() {
  Require<Ui::Button>("Play")->Clicked.Add([this] { SignIn(); });
  Require<Ui::Button>("Home/Refresh")->Clicked.Add([this] { Attempt(ShowPlayer()); });
  Require<Ui::Button>("Home/LogOut")->Clicked.Add([] { Sdk().Accounts->Logout(); });
}

void Lobby::AddServices() {
  Sdk().AddGameIntegration().AddAccountsIntegration().AddRealNameIntegration().AddMessagingIntegration();
  Sdk().AddPaymentIntegration(/*disableLoadingScreen=*/false).AddMailIntegration();

  listening_.push_back(SdkEvents::Instance().LoginResultAction.Subscribe([this](const auto& login) {
    if (login.IsOk()) Attempt(Enter());
  }));
  listening_.push_back(SdkEvents::Instance().LogoutAction.Subscribe([this](bool) { Leave("Signed out"); }));
  listening_.push_back(Sdk().OnMultiLogin.Subscribe([this] {
    Sdk().Accounts->Logout();
    Leave("Signed in on another device");
  }));
  // A push arrives on another thread.
  listening_.push_back(Sdk().OnMailAttachments.Subscribe(
      [self = Ref(*this)] { Runtime::Current().PostToMainThread([self] { self->Attempt(self->ShowMail()); }); }));
}

/// Renews the stored session, or else opens the account window, where the player may try as often as they like.
void Lobby::SignIn() {
  if (listening_.empty()) AddServices();
  login_window_ = Sdk().Accounts->Login().Subscribe(nullptr);
}

Task<> Lobby::Enter() {
  // The limits for minors go by the server's clock, which stands still until it is started.
  const DateTime now = co_await Step(Sdk().Core->GetUtcDateTimeFromRemoteServer());
  RealName::Utils::ServerTimePoller::Instance().Initialize(/*customSync=*/false, now);
  // Each check shows its own windows.
  if (!(co_await Step(Sdk().RealName->CheckStatus(now))).IsOk()) co_return;
  if (!(co_await Step(Sdk().AntiAddiction->CheckStatus(now))).IsOk()) co_return;

  // What was paid for, but not delivered before the app last ended.
  const auto orders = co_await Step(Sdk().Payment->ListOrder());
  for (const auto& [order, received] : orders.Unwrap()) {
    if (order.Status == OrderStatus::Claimed && !received) co_await Deliver(order);
  }

  co_await ShowPlayer();
  co_await ShowShop();
  Require("Play")->SetActive(false);
  Require("Home")->SetActive(true);
  Show("Status", fmt::format("Welcome, user {}", Sdk().Accounts->GetUserInfo().Id));
}

Task<> Lobby::Buy(SKU sku) {
  // One purchase at a time. With the price, the spending limits for minors apply.
  const auto shop = Require<Ui::CanvasGroup>("Home/Shop").Shared();
  shop->Interactable = false;
  const ScopeExit reopen([&] { shop->Interactable = true; });

  const auto bought = co_await Step(Sdk().Payment->Purchase(sku.Id, 1, sku.Price));
  if (!bought.IsOk()) co_return Show("Status", "Not bought: " + EnumName(bought.Error.Error));
  co_await Deliver(bought.Data);
}

/// The order stays on the device until it is confirmed, so confirm it only once the goods have arrived.
Task<> Lobby::Deliver(Order order) {
  co_await Step(Sdk().PaymentClient->NotifyPaidItemsAsync());
  Sdk().Payment->ConfirmOrder(order);
  co_await ShowPlayer();
  Show("Status", "Delivered: " + order.Sku_name.value_or(""));
}

Task<> Lobby::ShowPlayer() {
  const auto player = co_await Step(Sdk().PlayerDataClient->FetchAsync(Marrowglen::Game::V1::FetchRequest()));
  Show("Home/Coins", fmt::format("{} coins", player.Currencies.value().FishCoin));
}

Task<> Lobby::ShowShop() {
  const auto catalogue = co_await Step(Sdk().Payment->ListSku());
  for (const auto& offer : Require("Home/Shop")->Children()) offer->Destroy();
  for (const SKU& sku : catalogue.Unwrap()) {
    const auto offer = Instantiate<Ui::Button>("Boot/Button", Require("Home/Shop"));
    offer->Owner().SetName(sku.Name);
    offer->Label()->SetValue(sku.Loc_price);
    offer->Clicked.Add([this, sku] { Attempt(Buy(sku)); });
  }
}

Task<> Lobby::ShowMail() {
  const auto mails = (co_await Step(Sdk().Mail->GetMailsAsync({}))).Mails;
  if (mails && !mails->empty()) Show("Home/Mail", "Mail: " + mails->back().MailBox.value().Title.value_or(""));
}

void Lobby::Leave(const std::string& why) {
  std::exchange(session_, {}).Cancel();
  Require("Home")->SetActive(false);
  Require("Play")->SetActive(true);
  Show("Home/Mail", "");
  Show("Status", why);
}

template <typename T>
Task<T> Lobby::Step(Task<T> work) const {
  return WithCancellation(ObserveOnMainThread(std::move(work)), session_.Token());
}

template <typename T>
Task<T> Lobby::Step(const Observable<T>& work) const {
  return Step(work.Start(session_.Token()));
}

Task<> Lobby::Attempt(Task<> flow) {
  try {
    co_await flow;
  } catch (const CancelledError&) {
    throw;
  } catch (const std::exception&) {
    Show("Status", "Something went wrong. Please try again.");
    throw;  // into the log
  }
}

void Lobby::Show(std::string_view label, std::string text) const {
  Require<Ui::Text>(label)->SetValue(std::move(text));
}

}  // namespace SampleGame
