/*
 * Runs the converter that a `Source` or `Target` stored as a function pointer, with a `Writer` or
 * `Document` living just for the call.
 */
#include "base/json/erased.h"

#include "base/json/document.h"
#include "base/json/writer.h"
#include "base/text.h"

namespace Tavimor::Json {

std::string Source::Write(const Options& options) const {
  Writer writer(options);
  write_(writer, value_);
  return writer.TakeText();
}

void Target::Read(std::string_view text, const Options& options) const {
  Read(Document(can_be_absent_ && IsBlank(text) ? "null" : text, options).Root());
}

}  // namespace Tavimor::Json
