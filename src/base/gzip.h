#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Tavimor {

/// A few kilobytes from a peer can expand to gigabytes, so what is unpacked into memory has a limit.
inline constexpr size_t kMaxUnpackedSize = size_t{256} << 20;

enum class GzipEffort { Default, Fastest };

std::string Gzip(std::string_view bytes, GzipEffort effort = GzipEffort::Default);

/// Whether `bytes` start as a gzip stream does.
inline bool IsGzip(std::string_view bytes) { return bytes.starts_with("\x1F\x8B"); }

/// Throws `FormatError` when the stream is corrupt, cut off, or larger than `max_size` once unpacked.
std::string Gunzip(std::string_view bytes, size_t max_size = kMaxUnpackedSize);

/// As `Gunzip`, for HTTP's "deflate" coding, which servers send both with and without the zlib frame.
std::string Inflate(std::string_view bytes, size_t max_size = kMaxUnpackedSize);

/// `Gunzip` or `Inflate` for data that arrives in pieces, so that memory does not grow with it. One thread uses it at a
/// time.
class Unpacker {
 public:
  enum class Coding { Gzip, Deflate };

  Unpacker(Coding coding, std::function<void(std::string_view)> consume);
  ~Unpacker();

  /// Throws `FormatError` when the stream is corrupt.
  void Write(std::string_view bytes);
  /// Throws `FormatError` when the stream is cut off.
  void Finish() const;

 private:
  struct Stream;
  enum class Stage { BeforeFirst, Inside, BetweenMembers, Done };

  void BeginMember();
  std::string_view UnpackMember(std::string_view bytes);

  Coding coding_;
  std::function<void(std::string_view)> consume_;
  std::unique_ptr<Stream> stream_;
  Stage stage_ = Stage::BeforeFirst;
  std::string start_;  // a member's first two bytes tell what it is
};

}  // namespace Tavimor
