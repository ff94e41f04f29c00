#pragma once

#include <tuple>
#include <vector>

namespace Tavimor::Testing {

/// A table of related cases: `for (auto [input, expected] : Rows<int, std::string>{{1, "one"}, {2, "two"}})`.
template <typename... Columns>
using Rows = std::vector<std::tuple<Columns...>>;

}  // namespace Tavimor::Testing
