#include "base/gzip.h"

#include <limits>
#include <memory>
#include <new>
#include <utility>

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

std::string Unpack(std::string_view bytes, Unpacker::Coding coding, size_t max_size) {
  std::string output;
  Unpacker unpacker(coding, [&](std::string_view piece) {
    output += piece;
    if (output.size() > max_size) throw FormatError(fmt::format("The compressed data exceeds {} bytes", max_size));
  });
  unpacker.Write(bytes);
  unpacker.Finish();
  return output;
}

bool HasZlibHeader(std::string_view bytes) {
  const unsigned method = static_cast<unsigned char>(bytes[0]);
  return (method & 0xF) == Z_DEFLATED && (method << 8 | static_cast<unsigned char>(bytes[1])) % 31 == 0;
}

}  // namespace

std::string Gzip(std::string_view bytes, GzipEffort effort) {
  constexpr int kDefaultMemoryLevel = 8;
  const int level = effort == GzipEffort::Fastest ? Z_BEST_SPEED : Z_DEFAULT_COMPRESSION;
  z_stream stream = StreamOver(bytes);
  if (deflateInit2(&stream, level, Z_DEFLATED, kGzip, kDefaultMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
    throw std::bad_alloc();
  }
  const StreamCloser closer(&stream, deflateEnd);

  std::string output;
  while (Pump(stream, deflate, Z_FINISH, output) == Z_OK) {
  }
  return output;
}

std::string Gunzip(std::string_view bytes, size_t max_size) { return Unpack(bytes, Unpacker::Coding::Gzip, max_size); }

std::string Inflate(std::string_view bytes, size_t max_size) {
  return Unpack(bytes, Unpacker::Coding::Deflate, max_size);
}

struct Unpacker::Stream : z_stream {
  explicit Stream(Frame frame) : z_stream{} {
    if (inflateInit2(this, frame) != Z_OK) throw std::bad_alloc();
  }
  ~Stream() { inflateEnd(this); }
};

Unpacker::Unpacker(Coding coding, std::function<void(std::string_view)> consume)
    : coding_(coding), consume_(std::move(consume)) {}

Unpacker::~Unpacker() = default;

void Unpacker::Write(std::string_view bytes) {
  while (!bytes.empty() && stage_ != Stage::Done) {
    if (stage_ == Stage::Inside) {
      bytes = UnpackMember(bytes);
      continue;
    }
    start_ += bytes.front();
    bytes.remove_prefix(1);
    if (start_.size() == 2) BeginMember();
  }
}

void Unpacker::Finish() const {
  if (stage_ == Stage::BeforeFirst || stage_ == Stage::Inside) throw FormatError("The compressed data is cut off");
}

void Unpacker::BeginMember() {
  const std::string start = std::exchange(start_, {});
  // A gzip stream may be several members in a row; anything else after the end is ignored.
  if (stage_ == Stage::BetweenMembers && !(coding_ == Coding::Gzip && IsGzip(start))) {
    stage_ = Stage::Done;
    return;
  }
  stream_ = std::make_unique<Stream>(coding_ == Coding::Gzip ? kGzip : HasZlibHeader(start) ? kZlib : kBare);
  stage_ = Stage::Inside;
  UnpackMember(start);
}

// Returns what follows the member's end.
std::string_view Unpacker::UnpackMember(std::string_view bytes) {
  const z_stream input = StreamOver(bytes);
  stream_->next_in = input.next_in;
  stream_->avail_in = input.avail_in;
  int status = Z_OK;
  for (std::string piece; status == Z_OK; piece.clear()) {
    status = Pump(*stream_, inflate, Z_NO_FLUSH, piece);
    consume_(piece);
  }
  if (status == Z_STREAM_END) {
    stage_ = Stage::BetweenMembers;
  } else if (status != Z_BUF_ERROR) {  // which only asks for more input
    throw FormatError(fmt::format("The compressed data is corrupt: {}", stream_->msg ? stream_->msg : zError(status)));
  }
  return bytes.substr(bytes.size() - stream_->avail_in);
}

}  // namespace Tavimor
