/*
 * Measures what a typed API request costs over TLS on loopback. One benchmark sets 500 requests in
 * a row by the game client against the same 500 on a single bare libcurl handle; the other sets 64
 * requests started together against one. Both use a server that answers every path with one fixed
 * reply, after a pause if asked, and each answer is checked inside the timed work, so a failed
 * request throws and gives no figure.
 */
#include <thread>

#include <curl/curl.h>

#include "backend/server.h"
#include "base/async/waits.h"
#include "bench.h"
#include "gameapi/clients.h"
#include "platform/http/client.h"

namespace Tavimor::Bench {
namespace {

using namespace Marrowglen::Game::V1;

constexpr const char* kHost = "game.example.test";
constexpr std::string_view kReply = R"({"FishCoin":120,"TalentPoint":3,"NormalPiece":14,"ElitePiece":2,"EpicPiece":1})";

/// A game server on loopback, and a signed-in client of it.
struct GameServer : Process {
  // The members are built before this body runs, so it can already read the server's address and
  // the root certificate.
  explicit GameServer(Duration thinking_time) {
    Runtime.Settings().HostMap[std::string(kHost) + ":443"] = Server.Address();
    Runtime.Settings().TrustedRoots = {Root.Pem()};
    Player.HttpClient()->EditDefaultHeaders(
        [](Http::Headers& headers) { headers.Set("Authorization", "Bearer token"); });
    Server.On("*", [thinking_time](const Sandbox::Request&) {
      // With 50 ms, 64 requests handled one after another would take 3.2 s, but about 50 ms when
      // handled together.
      if (thinking_time > Duration::zero()) std::this_thread::sleep_for(thinking_time);
      return Sandbox::Reply::Json(std::string(kReply));
    });
  }

  const Sandbox::Certificate Root = Sandbox::Certificate::Root("Benchmark root");
  Sandbox::Server Server{Root.Leaf({kHost}).Chain()};
  const PlayerDataClient Player{std::string("https://") + kHost, std::make_shared<Http::Client>()};
};

/// The same request on one libcurl handle, with nothing made of the answer.
class BareClient {
 public:
  explicit BareClient(const GameServer& server) : root_(server.Root.Pem()) {
    for (const char* line : {"Content-Type: application/json; charset=utf-8", "Accept: application/json",
                             "Accept-Encoding: gzip, deflate", "Authorization: Bearer token"}) {
      headers_ = curl_slist_append(headers_, line);
    }
    // The empty host and port in front match any, so every connection goes to the server's address
    // while the URL keeps the host name for the TLS check.
    route_ = curl_slist_append(nullptr, ("::" + server.Server.Address()).c_str());
    // CURL_BLOB_NOCOPY leaves libcurl with a pointer to these bytes, so they stay in root_ for as
    // long as the handle lives.
    curl_blob root{root_.data(), root_.size(), CURL_BLOB_NOCOPY};
    curl_easy_setopt(handle_, CURLOPT_URL, fmt::format("https://{}/PlayerData/FetchCurrencies", kHost).c_str());
    curl_easy_setopt(handle_, CURLOPT_CONNECT_TO, route_);
    // An empty string turns off proxies, even those set in the environment.
    curl_easy_setopt(handle_, CURLOPT_PROXY, "");
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_CAINFO_BLOB, &root);
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers_);
    curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, "");
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &body_);
    curl_easy_setopt(
        handle_, CURLOPT_WRITEFUNCTION, +[](char* bytes, size_t, size_t size, void* body) {
          static_cast<std::string*>(body)->append(bytes, size);
          return size;
        });
  }
  ~BareClient() {
    // The handle goes first, since it still refers to both lists.
    curl_easy_cleanup(handle_);
    curl_slist_free_all(headers_);
    curl_slist_free_all(route_);
  }

  void Call() {
    // The write callback appends, so the last reply has to go first.
    body_.clear();
    Require(curl_easy_perform(handle_) == CURLE_OK && body_ == kReply, "the bare call succeeds");
  }

 private:
  std::string root_;
  std::string body_;
  CURL* handle_ = curl_easy_init();
  curl_slist* headers_ = nullptr;
  curl_slist* route_ = nullptr;
};

// The coroutine keeps only the pointer, so the client must outlive the task.
Task<> CallInTurn(const PlayerDataClient* player, int calls) {
  for (int call = 0; call < calls; ++call) {
    Require((co_await player->FetchCurrenciesAsync()).FishCoin == 120, "the reply is read");
  }
}

void CallAtOnce(const PlayerDataClient& player, int calls) {
  std::vector<Task<>> tasks;
  tasks.reserve(calls);
  for (int call = 0; call < calls; ++call) tasks.push_back(CallInTurn(&player, 1));
  Wait(WhenAll(std::move(tasks)));
}

}  // namespace

Outcome ApiCall() {
  constexpr int kCalls = 500;
  const GameServer server(Duration::zero());
  BareClient bare(server);
  const auto call_bare = [&] {
    for (int call = 0; call < kCalls; ++call) bare.Call();
  };
  return Compare([&] { Wait(CallInTurn(&server.Player, kCalls)); }, call_bare, kCalls);
}

Outcome ApiParallel() {
  const GameServer server(50ms);
  // Near 1 if the requests overlap, near 64 if they queue.
  return Compare([&] { CallAtOnce(server.Player, 64); }, [&] { CallAtOnce(server.Player, 1); });
}

}  // namespace Tavimor::Bench
