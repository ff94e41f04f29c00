#include "base/error.h"

#include <typeinfo>

#include <boost/core/demangle.hpp>

namespace Tavimor {
namespace {

constexpr const char* kForeignError = "Unknown error";

}  // namespace

std::string MessageOf(const std::exception_ptr& error) {
  if (!error) return {};
  const auto* standard = ErrorAs<std::exception>(error);
  return standard ? standard->what() : kForeignError;
}

std::string Describe(const std::exception& error) {
  std::string text = boost::core::demangle(typeid(error).name()) + ": " + error.what();
  if (const auto* own = dynamic_cast<const Error*>(&error); own && own->Cause()) {
    text += " ---> " + Describe(own->Cause());
  }
  return text;
}

std::string Describe(const std::exception_ptr& error) {
  const auto* standard = ErrorAs<std::exception>(error);
  return standard ? Describe(*standard) : MessageOf(error);
}

}  // namespace Tavimor
