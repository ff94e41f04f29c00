#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace Tavimor {

/// A few kilobytes from a peer can expand to gigabytes, so what is unpacked into memory has a limit.
inline constexpr size_t kMaxUnpackedSize = size_t{256} << 20;

std::string Gzip(std::string_view bytes);

/// Whether `bytes` start as a gzip stream does.
inline bool IsGzip(std::string_view bytes) { return bytes.starts_with("\x1F\x8B"); }

/// Throws `FormatError` when the stream is corrupt, cut off, or larger than `max_size` once unpacked.
std::string Gunzip(std::string_view bytes, size_t max_size = kMaxUnpackedSize);

/// As `Gunzip`, for HTTP's "deflate" coding, which servers send both with and without the zlib frame.
std::string Inflate(std::string_view bytes, size_t max_size = kMaxUnpackedSize);

}  // namespace Tavimor
