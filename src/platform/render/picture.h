#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tavimor::Render {

/// Pixels in main memory: red, green and blue bytes, row by row from the bottom.
struct Picture {
  static constexpr int kBytesPerPixel = 3;

  /// A black one. Throws `ArgumentError` unless both sides are positive.
  Picture(int width, int height);

  std::string EncodePng() const;

  int Width;
  int Height;
  std::vector<uint8_t> Pixels;
};

}  // namespace Tavimor::Render
