/*
 * Allocates a picture's pixels and encodes them as a PNG through libpng's simplified API.
 */
#include "platform/render/picture.h"

#include <png.h>

#include "base/error.h"

namespace Tavimor::Render {

Picture::Picture(int width, int height) : Width(width), Height(height) {
  if (width <= 0 || height <= 0) throw ArgumentError("A picture needs a positive width and height.");
  // Widened before multiplying: 40000 by 30000 pixels take 3.6 billion bytes, more than an int
  // holds. The new bytes are zero, hence black.
  Pixels.resize(static_cast<size_t>(width) * height * kBytesPerPixel);
}

std::string Picture::EncodePng() const {
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(Width),
                  .height = static_cast<png_uint_32>(Height),
                  .format = PNG_FORMAT_RGB};
  png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
  std::string png(size, '\0');
  // A negative stride tells libpng that the first row in memory is the bottom one; a width of 4
  // gives -12.
  const int bottom_up = -Width * kBytesPerPixel;
  if (!png_image_write_to_memory(&image, png.data(), &size, 0, Pixels.data(), bottom_up, nullptr)) {
    throw Error(std::string("The picture could not be encoded: ") + image.message);
  }
  png.resize(size);
  return png;
}

}  // namespace Tavimor::Render
