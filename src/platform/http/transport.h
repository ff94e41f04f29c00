#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/task.h"
#include "platform/http/exchange.h"

namespace Tavimor::Http {

/// The runtime's one I/O thread, on which the exchanges of all clients run side by side. Usable from any thread.
class Transport {
 public:
  static Transport& Instance();

  Transport();
  ~Transport();

  /// Ends on the pool once the I/O thread has closed the exchange, also when the token cut it short.
  Task<> Run(std::shared_ptr<Exchange> exchange, CancellationToken token);

  /// The connections of the clients that have no certificate check of their own.
  std::shared_ptr<Connections> DefaultConnections() const;
  void SetDefaultCheck(CertificateCheck check);

 private:
  struct Transfer;

  void Post(std::function<void()> command);
  void Stop();

  // On the I/O thread.
  void Work();
  void RunCommands();
  void Start(const std::shared_ptr<Transfer>& transfer);
  void Finish(CURL* handle, CURLcode result);

  Runtime& runtime_;

  mutable std::mutex mutex_;
  std::shared_ptr<Connections> default_connections_;
  std::vector<std::function<void()>> commands_;

  Owned<CURLM, curl_multi_cleanup> multi_;
  std::map<CURL*, std::shared_ptr<Transfer>> running_;
  bool stopped_ = false;
  std::thread thread_;
  Subscription stopping_;
};

}  // namespace Tavimor::Http
