#include "platform/device/device.h"

#include "base/crypto.h"
#include "base/encoding.h"
#include "base/text.h"
#include "platform/device/workstation_device.h"
#include "platform/runtime/runtime.h"

namespace Tavimor {

std::string DeviceInfo::LanguageCode() const { return Split(Locale, "-").front(); }

std::string DeviceInfo::Region() const {
  constexpr size_t kScriptLength = 4;  // as in "Hant"
  const std::vector<std::string> tags = Split(Locale, "-");
  const size_t position = tags.size() > 1 && tags[1].size() == kScriptLength ? 2 : 1;
  return position < tags.size() ? tags[position] : "";
}

Device& Device::Instance() { return Runtime::Current().Get<Device>(); }

std::shared_ptr<Device> Device::MakeDefault() {
  // Two installations on one workstation count as two devices.
  const std::string id = ToHex(Md5(Runtime::Current().Folders().Internal.native()));
  return std::make_shared<WorkstationDevice>(DeviceInfo{.Model = "Workstation", .UniqueId = id});
}

}  // namespace Tavimor
