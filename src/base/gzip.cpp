#include "base/gzip.h"

#include <limits>
#include <memory>
#include <new>

#define ZLIB_CONST
#include <fmt/core.h>
#include <zlib.h>

#include "base/error.h"

namespace Tavimor {
namespace {

// zlib picks the frame by the window size that it is given.
enum Frame { kBare = -MAX_WBITS, kZlib = MAX_WBITS, kGzip = MAX_WBITS + 16 };

using StreamCloser = std::unique_ptr<z_stream, int (*)(z_stream*)>;

z_stream StreamOver(std::string_view bytes) {
  if (bytes.size() > std::numeric_limits<uInt>::max()) throw ArgumentError("Too many bytes for one compressed stream");
  return {.next_in = reinterpret_cast<const Bytef*>(bytes.data()), .avail_in = static_cast<uInt>(bytes.size())};
}

// Runs `step` (inflate or deflate) once, appends what it produced and returns its status.
int Pump(z_stream& stream, int (*step)(z_stream*, int), int flush, std::string& output) {
  char chunk[32 * 1024];
  stream.next_out = reinterpret_cast<Bytef*>(chunk);
  stream.avail_out = sizeof chunk;
  const int status = step(&stream, flush);
  output.append(chunk, sizeof chunk - stream.avail_out);
  return status;
}

std::string Unpack(std::string_view bytes, Frame frame, size_t max_size) {
  z_stream stream = StreamOver(bytes);
  if (inflateInit2(&stream, frame) != Z_OK) throw std::bad_alloc();
  const StreamCloser closer(&stream, inflateEnd);

  std::string output;
  for (;;) {
    const int status = Pump(stream, inflate, Z_NO_FLUSH, output);
    if (output.size() > max_size) throw FormatError(fmt::format("The compressed data exceeds {} bytes", max_size));
    if (status == Z_OK) continue;
    if (status == Z_BUF_ERROR) throw FormatError("The compressed data is cut off");
    if (status != Z_STREAM_END) {
      throw FormatError(fmt::format("The compressed data is corrupt: {}", stream.msg ? stream.msg : zError(status)));
    }
    // A gzip stream may be several members in a row.
    if (frame != kGzip || !IsGzip(bytes.substr(bytes.size() - stream.avail_in))) return output;
    inflateReset(&stream);
  }
}

bool HasZlibHeader(std::string_view bytes) {
  if (bytes.size() < 2) return false;
  const unsigned method = static_cast<unsigned char>(bytes[0]);
  return (method & 0xF) == Z_DEFLATED && (method << 8 | static_cast<unsigned char>(bytes[1])) % 31 == 0;
}

}  // namespace

std::string Gzip(std::string_view bytes) {
  constexpr int kDefaultMemoryLevel = 8;
  z_stream stream = StreamOver(bytes);
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzip, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) !=
      Z_OK) {
    throw std::bad_alloc();
  }
  const StreamCloser closer(&stream, deflateEnd);

  std::string output;
  while (Pump(stream, deflate, Z_FINISH, output) == Z_OK) {
  }
  return output;
}

std::string Gunzip(std::string_view bytes, size_t max_size) { return Unpack(bytes, kGzip, max_size); }

std::string Inflate(std::string_view bytes, size_t max_size) {
  return Unpack(bytes, HasZlibHeader(bytes) ? kZlib : kBare, max_size);
}

}  // namespace Tavimor
