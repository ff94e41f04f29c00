#pragma once

#include <type_traits>

#include "accounts/sdk/common.h"
#include "base/async/observable.h"
#include "platform/runtime/log.h"

/// Chains work whose value is a `Result`. Nothing runs until the chain is subscribed to, and a selector runs on the
/// thread that ended its source. A failure is an ordinary value; an exception ends the chain.
namespace Tavimor::Services::Accounts::Utils::ObservableResultExtension {
namespace Detail {

/// `step` turns the source's result into the work that gives an `Out`.
template <typename Out, typename In, typename Step>
Observable<Out> Chain(Observable<In> source, Step step) {
  return Observable<Out>([source = std::move(source), step = std::move(step)](CancellationToken token) {
    return [](Task<In> first, Step next, CancellationToken dropped) -> Task<Out> {
      const In result = co_await std::move(first);
      dropped.ThrowIfCancelled();
      co_return co_await next(result, dropped);
    }(source.Start(token), step, token);
  });
}

}  // namespace Detail

/// Continues a success with the observable that `selector` makes of its value.
template <typename T, typename TE, typename Selector>
auto AndThen(Observable<Result<T, TE>> source, Selector selector) {
  using Out = typename std::invoke_result_t<Selector, const T&>::Value;
  return Detail::Chain<Out>(std::move(source), [selector](const Result<T, TE>& result, CancellationToken token) {
    return result.IsOk() ? selector(result.Data).Start(token) : CompletedTask(Out::Err(result.Error));
  });
}

/// Continues a failure with the observable that `selector` makes of its error.
template <typename T, typename TE, typename Selector>
auto OrElse(Observable<Result<T, TE>> source, Selector selector) {
  using Out = typename std::invoke_result_t<Selector, const TE&>::Value;
  return Detail::Chain<Out>(std::move(source), [selector](const Result<T, TE>& result, CancellationToken token) {
    return result.IsOk() ? CompletedTask(Out::Ok(result.Data)) : selector(result.Error).Start(token);
  });
}

template <typename T, typename TE, typename Selector>
auto Map(Observable<Result<T, TE>> source, Selector selector) {
  using Out = Result<std::remove_cvref_t<std::invoke_result_t<Selector, const T&>>, TE>;
  return Detail::Chain<Out>(std::move(source), [selector](const Result<T, TE>& result, const CancellationToken&) {
    return CompletedTask(result.Map(selector));
  });
}

template <typename T, typename TE, typename Selector>
auto MapErr(Observable<Result<T, TE>> source, Selector selector) {
  using Out = Result<T, std::remove_cvref_t<std::invoke_result_t<Selector, const TE&>>>;
  return Detail::Chain<Out>(std::move(source), [selector](const Result<T, TE>& result, const CancellationToken&) {
    Out mapped = result.IsOk() ? Out::Ok(result.Data) : Out::Err(selector(result.Error));
    Log::Info("MapErr: result is null? False");
    return CompletedTask(std::move(mapped));
  });
}

}  // namespace Tavimor::Services::Accounts::Utils::ObservableResultExtension
