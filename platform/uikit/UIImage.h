// Images: decoded from PNG or JPEG data (libpng, libjpeg) to learn their pixel size; sized in
// points at a scale; drawn as they are or as a template that takes the tint. Pixels are not kept.
//
// Decoding is safe for data from anywhere: what is not a whole PNG or JPEG, or is larger than
// 16384 pixels on a side or 64 million pixels in all, gives nil. Every function here may be called
// from any thread.
#pragma once

#include "uikit/UIKitDefines.h"
#include "foundation/Values.h"

#include <cstdint>
#include <string>
#include <vector>

class UIImage : public Object {
 public:
  enum class Format { None, PNG, JPEG };
  explicit UIImage(Class cls);
  static Class staticClass();

  // Messages "imageWithContentsOfFile:" (a device path; a name ending in "@2x" or "@3x" before
  // the extension gives that scale, others scale 1), "imageWithData:" (scale 1) and
  // "imageWithData:scale:" (class messages; nil when the data is no image).
  static std::shared_ptr<UIImage> imageWithContentsOfFile(const std::string& devicePath);
  static std::shared_ptr<UIImage> imageWithData(const std::vector<std::uint8_t>& bytes, CGFloat scale = 1);
  // An image of that many pixels that came from no file, for hosts and tests.
  static std::shared_ptr<UIImage> blank(std::uint32_t pixelWidth, std::uint32_t pixelHeight, CGFloat scale = 1);

  // Messages "size" (points: pixels over the scale), "scale", "renderingMode",
  // "imageWithRenderingMode:" (a copy drawn that way).
  CGSize size() const;
  CGFloat scale() const { return scale_; }
  NSInteger renderingMode() const { return renderingMode_; }
  std::shared_ptr<UIImage> imageWithRenderingMode(NSInteger mode) const;
  std::uint32_t pixelWidth() const { return width_; }
  std::uint32_t pixelHeight() const { return height_; }
  Format format() const { return format_; }
  const std::string& fileName() const { return name_; }  // the file it came from, or ""
  std::string describe() const;  // "100x100@1 png icon.png template"

 private:
  std::uint32_t width_ = 0, height_ = 0;
  CGFloat scale_ = 1;
  NSInteger renderingMode_ = UIImageRenderingModeAutomatic;
  Format format_ = Format::None;
  std::string name_;
};
using UIImageRef = std::shared_ptr<UIImage>;
