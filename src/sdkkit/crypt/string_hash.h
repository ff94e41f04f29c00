#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "sdkkit/common.h"

/// A 32-bit hash, usable from any thread. It resembles CRC-32 but is none: stored values rely on it as it is.
namespace ViviRor::Utils::StringHash {

uint32_t Hash(std::span<const uint8_t> bytes);
/// Hashes the low byte of each UTF-16 unit.
uint32_t Hash(std::string_view text);

}  // namespace ViviRor::Utils::StringHash
