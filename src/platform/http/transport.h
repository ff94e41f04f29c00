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

  /// An exchange under way. Both tasks end on the pool.
  struct Running {
    /// Ends with true once the status and headers of an answer that is no redirect are in; else, once the exchange has
    /// closed, with false or as `Closed` does. An answer that is complete by the time it would be reported is reported
    /// with its close, in one step, and then `Closed` has ended first.
    Task<bool> Answered;
    /// Ends once the I/O thread has closed the exchange; with a CancelledError when a token cut it short.
    Task<> Closed;
  };

  /// Starts `exchange`. `token` can cut it short at any time, `until_answer` only until the answer's headers are in on
  /// the I/O thread, even where its cancellation was already on its way.
  Running Start(std::shared_ptr<Exchange> exchange, CancellationToken token, CancellationToken until_answer = {});

  /// The connections of the clients that have no certificate check of their own.
  std::shared_ptr<Connections> DefaultConnections() const;
  void SetDefaultCheck(CertificateCheck check);

 private:
  struct Transfer;

  /// Once `token` is cancelled, `end` runs on the I/O thread for the transfer, if it is still held.
  template <typename End>
  Subscription EndOn(const CancellationToken& token, const std::shared_ptr<Transfer>& transfer, End end);
  void LimitDrain(const std::shared_ptr<Transfer>& transfer);
  void Post(std::function<void()> command);
  void Stop();

  // On the I/O thread.
  void Work();
  void RunCommands();
  void Open(const std::shared_ptr<Transfer>& transfer);
  void CutShort(const std::shared_ptr<Transfer>& transfer, bool until_answer);
  void EndDrain(const std::shared_ptr<Transfer>& transfer);
  void ReportAnswers();
  void Finish(CURL* handle, CURLcode result);

  Runtime& runtime_;

  mutable std::mutex mutex_;
  std::shared_ptr<Connections> default_connections_;
  std::vector<std::function<void()>> commands_;

  Owned<CURLM, curl_multi_cleanup> multi_;
  /// Counts the posts that the I/O thread has not yet seen.
  const int wake_;
  std::vector<std::function<void()>> running_commands_;
  std::map<CURL*, std::shared_ptr<Transfer>> running_;
  /// The exchanges whose answers came in during this turn of the loop, to be reported at its end unless they closed.
  std::vector<std::shared_ptr<Transfer>> answered_;
  bool stopped_ = false;
  std::thread thread_;
  Subscription stopping_;
};

}  // namespace Tavimor::Http
