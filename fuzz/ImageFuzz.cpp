// Image bytes from outside (artwork from the network, images in a bundle): whatever they hold,
// decoding gives an image of a size within the limits or nil, never a crash or an endless loop.
#include "uikit/UIImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto image = UIImage::imageWithData(std::vector<std::uint8_t>(data, data + size), 2);
  if (image) {
    const CGSize points = image->size();
    // 16384 pixels on a side at the most, at scale 2.
    if (!(points.width > 0 && points.height > 0 && points.width <= 8192 && points.height <= 8192)) std::abort();
    image->describe();
  }
  return 0;
}
