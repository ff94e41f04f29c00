/*
 * Wraps one error in another and checks that the cause keeps its own type and message.
 */
#include "base/error.h"

#include <gtest/gtest.h>

namespace Tavimor {
namespace {

TEST(Error, KeepsItsCausesUnsliced) {
  const auto error = std::make_exception_ptr(IoError("outer", std::make_exception_ptr(FormatError("inner"))));

  // ErrorAs looks at the outer error alone, FindInChain also at its causes.
  EXPECT_EQ(ErrorAs<FormatError>(error), nullptr);
  ASSERT_NE(FindInChain<FormatError>(error), nullptr);
  EXPECT_STREQ(FindInChain<FormatError>(error)->what(), "inner");
  EXPECT_EQ(FindInChain<TimeoutError>(error), nullptr);
  EXPECT_EQ(Describe(error), "Tavimor::IoError: outer ---> Tavimor::FormatError: inner");
}

}  // namespace
}  // namespace Tavimor
