#include "platform/mqtt/client.h"

#include <mutex>

#include "base/async/scheduler.h"
#include "platform/mqtt/session.h"

namespace Tavimor::Mqtt {
namespace {

class SessionClient final : public Client, public std::enable_shared_from_this<SessionClient> {
 public:
  ~SessionClient() override { Close(); }

  bool IsConnected() const override {
    const std::lock_guard lock(mutex_);
    return connected_;
  }

  Task<ConnectResult> Connect(ConnectOptions options, CancellationToken token) override {
    const std::shared_ptr<Session> session = BeginSession();
    const Subscription give_up = token.OnCancelled([session] { session->Close(); });
    ConnectResult result;
    try {
      result = co_await session->Open(std::move(options));
    } catch (const CommunicationError&) {
      EndSession({});
      throw;
    }
    {
      const std::lock_guard lock(mutex_);
      connected_ = true;
    }
    RunGuarded([this] { Connected.Raise(); });
    AwaitEnd(weak_from_this(), session->Ended());
    co_return result;
  }

  Task<> Disconnect(CancellationToken token) override {
    std::unique_lock lock(mutex_);
    if (!connected_) return CompletedTask();
    const std::shared_ptr<Session> session = session_;
    const Task<> reported = end_reported_.GetTask();
    lock.unlock();
    return DisconnectSession(session, reported, std::move(token));
  }

  Task<> Subscribe(SubscribeOptions options) override { co_await Established()->Subscribe(std::move(options)); }
  Task<> Unsubscribe(std::vector<std::string> topics) override {
    co_await Established()->Unsubscribe(std::move(topics));
  }
  Task<> Publish(Message message) override { co_await Established()->Publish(std::move(message)); }

  void Close() override {
    const std::lock_guard lock(mutex_);
    closed_ = true;
    if (session_) session_->Close();
  }

 private:
  std::shared_ptr<Session> BeginSession() {
    const std::lock_guard lock(mutex_);
    if (closed_ || session_) throw InvalidOperationError("The MQTT client is closed, or already has a connection.");
    end_reported_ = {};
    return session_ = std::make_shared<Session>([weak_self = weak_from_this()](const Message& message) {
             if (const auto self = weak_self.lock(); self && !self->closed_) self->MessageReceived.Raise(message);
           });
  }

  /// Holds the client weakly, so that dropping a connected client closes its connection.
  static Task<> AwaitEnd(std::weak_ptr<SessionClient> weak_self, Task<Disconnection> ended) {
    const Disconnection disconnection = co_await std::move(ended);
    if (const auto self = weak_self.lock()) self->EndSession(disconnection);
  }

  void EndSession(const Disconnection& disconnection) {
    if (!closed_) RunGuarded([&] { Disconnected.Raise(disconnection); });
    std::unique_lock lock(mutex_);
    connected_ = false;
    session_ = nullptr;
    const CompletionSource<> reported = end_reported_;
    lock.unlock();
    reported.TrySetResult();
  }

  static Task<> DisconnectSession(std::shared_ptr<Session> session, Task<> reported, CancellationToken token) {
    const Subscription give_up = token.OnCancelled([session] { session->Close(); });
    session->Disconnect();
    co_await reported;
    token.ThrowIfCancelled();
  }

  std::shared_ptr<Session> Established() const {
    const std::lock_guard lock(mutex_);
    if (!connected_) throw CommunicationError("The client is not connected.");
    return session_;
  }

  mutable std::mutex mutex_;
  std::shared_ptr<Session> session_;
  CompletionSource<> end_reported_;
  bool connected_ = false;
  std::atomic<bool> closed_ = false;
};

}  // namespace

std::shared_ptr<Client> MakeClient() { return std::make_shared<SessionClient>(); }

}  // namespace Tavimor::Mqtt
