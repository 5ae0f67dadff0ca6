/*
 * Checks that image data decodes and keeps its facts: pixel size, scale, format and name. A file
 * path leads to bytes and a scale taken from the file name, then to imageWithData, which picks a
 * PNG or JPEG decoder by the leading bytes. The decoders read the whole picture but discard the
 * pixels, so an image object stays small. Failure at any step gives a null image.
 */
#include "uikit/UIImage.h"

#include "foundation/DeviceFiles.h"
#include "uikit/ViewDescription.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

constexpr std::uint32_t kMaxSide = 16384;
constexpr std::uint64_t kMaxPixels = 64ull * 1000 * 1000;

// Both limits are needed: two sides of 16384 pass the first but make 268,435,456 pixels, far over
// the second, while 8000 x 8000 is exactly at the limit and passes. The 64-bit parameters keep the
// product from overflowing.
bool acceptableSize(std::uint64_t w, std::uint64_t h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// A default value, with format None, is how the decoders report failure.
struct Decoded {
  UIImage::Format format = UIImage::Format::None;
  std::uint32_t width = 0, height = 0;
};

Decoded decodePNG(const std::vector<std::uint8_t>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  // The size comes from the header alone, so it is checked before the pixel buffer is allocated;
  // at the limit that buffer takes 256 million bytes.
  if (!acceptableSize(image.width, image.height)) {
    png_image_free(&image);
    return {};
  }
  // The format must be set before PNG_IMAGE_SIZE, which works out the buffer size from it: four
  // bytes per pixel for RGBA.
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels(PNG_IMAGE_SIZE(image));
  // Reading every row proves the data whole; a damaged stream fails here.
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  return {UIImage::Format::PNG, image.width, image.height};
}

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// decoder below. Nothing with a destructor is created between the setjmp and a jump.
struct JpegError {
  // Must stay the first member: jpegErrorExit gets a pointer to this part and casts it to the
  // whole struct.
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

[[noreturn]] void jpegErrorExit(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<JpegError*>(cinfo->err);
  std::longjmp(err->jump, 1);
}

void jpegSilence(j_common_ptr, int) {}

// The row buffer and the result belong to the caller, because a longjmp past a live vector in this
// function would be undefined. After a jump, decodeJPEG frees the row in the normal way.
bool decodeJPEGInto(const std::vector<std::uint8_t>& bytes, std::vector<JSAMPLE>& row, Decoded& out) {
  jpeg_decompress_struct cinfo;
  JpegError err;
  // The error manager is installed before the decompressor is created, since creating it can
  // already report an error.
  cinfo.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = &jpegErrorExit;
  err.mgr.emit_message = &jpegSilence;
  // setjmp returns 0 when first called and 1 when jpegErrorExit jumps back, so this block runs
  // only after a fatal error.
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !acceptableSize(cinfo.image_width, cinfo.image_height)) {
    jpeg_destroy_decompress(&cinfo);
    return false;
  }
  jpeg_start_decompress(&cinfo);
  // The output dimensions are known only after jpeg_start_decompress. A single row is enough, as
  // each scanline overwrites the one before.
  row.resize(static_cast<std::size_t>(cinfo.output_width) * static_cast<std::size_t>(cinfo.output_components));
  JSAMPROW rows[1] = {row.data()};
  while (cinfo.output_scanline < cinfo.output_height) jpeg_read_scanlines(&cinfo, rows, 1);
  // A stream cut short is padded by libjpeg with a warning; the platform shows such an image too,
  // so only fatal errors refuse it.
  jpeg_finish_decompress(&cinfo);
  out = {UIImage::Format::JPEG, cinfo.image_width, cinfo.image_height};
  jpeg_destroy_decompress(&cinfo);
  return true;
}

// On failure an empty result is returned and whatever is in out is ignored.
Decoded decodeJPEG(const std::vector<std::uint8_t>& bytes) {
  std::vector<JSAMPLE> row;
  Decoded out;
  if (!decodeJPEGInto(bytes, row, out)) return {};
  return out;
}

Decoded decode(const std::vector<std::uint8_t>& bytes) {
  static const std::uint8_t pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The length is tested first, so data shorter than the signature is never read past its end. The
  // content decides the format; the file extension plays no part.
  if (bytes.size() >= 8 && std::equal(pngSignature, pngSignature + 8, bytes.begin())) return decodePNG(bytes);
  if (bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return decodeJPEG(bytes);
  return {};
}

CGFloat scaleFromName(const std::string& path) {
  auto slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  auto dot = name.find_last_of('.');
  std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
  if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@2x") == 0) return 2;
  if (stem.size() >= 3 && stem.compare(stem.size() - 3, 3, "@3x") == 0) return 3;
  return 1;
}

id msgFromFile(Class, id path) {
  auto p = stringOf(path);
  return p ? UIImage::imageWithContentsOfFile(*p) : nullptr;
}
id msgFromData(Class, id data) {
  // Nil or an object that is not NSData casts to null and gives a nil image.
  auto* d = dynamic_cast<NSData*>(data.get());
  return d ? UIImage::imageWithData(d->bytes(), 1) : nullptr;
}
id msgFromDataScale(Class, id data, CGFloat scale) {
  auto* d = dynamic_cast<NSData*>(data.get());
  return d ? UIImage::imageWithData(d->bytes(), scale) : nullptr;
}

}  // namespace

UIImage::UIImage(Class cls) : Object(cls) {}

Class UIImage::staticClass() {
  static const Class cls = ClassBuilder<UIImage>("UIImage", Object::staticClass())
                               .classMethod<&msgFromFile>("imageWithContentsOfFile:")
                               .classMethod<&msgFromData>("imageWithData:")
                               .classMethod<&msgFromDataScale>("imageWithData:scale:")
                               .method<&UIImage::size>("size")
                               .method<&UIImage::scale>("scale")
                               .method<&UIImage::renderingMode>("renderingMode")
                               .method<&UIImage::imageWithRenderingMode>("imageWithRenderingMode:")
                               .done();
  return cls;
}
ZK_REGISTER_CLASS(UIImage)

std::shared_ptr<UIImage> UIImage::imageWithData(const std::vector<std::uint8_t>& bytes, CGFloat scale) {
  // Written as a negated test so that NaN is caught along with zero and negatives; size() divides
  // by the scale.
  if (!(scale > 0)) scale = 1;
  const Decoded d = decode(bytes);
  if (d.format == Format::None) return nullptr;
  auto image = std::make_shared<UIImage>(staticClass());
  image->width_ = d.width;
  image->height_ = d.height;
  image->scale_ = scale;
  image->format_ = d.format;
  return image;
}

std::shared_ptr<UIImage> UIImage::imageWithContentsOfFile(const std::string& devicePath) {
  auto bytes = NSFileManager::defaultManager()->contentsAtPath(devicePath);
  if (!bytes) return nullptr;
  auto image = imageWithData(*bytes, scaleFromName(devicePath));
  if (image) {
    auto slash = devicePath.find_last_of('/');
    // Just the last path component is kept, scale suffix included. An image made straight from
    // data has no name.
    image->name_ = slash == std::string::npos ? devicePath : devicePath.substr(slash + 1);
  }
  return image;
}

// Makes an image with no data behind it: the format stays None, and the size limits of the
// decoders do not apply.
std::shared_ptr<UIImage> UIImage::blank(std::uint32_t pixelWidth, std::uint32_t pixelHeight, CGFloat scale) {
  auto image = std::make_shared<UIImage>(staticClass());
  image->width_ = pixelWidth;
  image->height_ = pixelHeight;
  image->scale_ = scale > 0 ? scale : 1;
  return image;
}

// Converts pixels to points: 120 pixels at scale 2 are 60 points.
CGSize UIImage::size() const {
  return {static_cast<CGFloat>(width_) / scale_, static_cast<CGFloat>(height_) / scale_};
}

// Returns a copy, so other holders of this image keep their mode. A field added to the class must
// be copied here too, or it reverts to its default.
std::shared_ptr<UIImage> UIImage::imageWithRenderingMode(NSInteger mode) const {
  auto copy = std::make_shared<UIImage>(staticClass());
  copy->width_ = width_;
  copy->height_ = height_;
  copy->scale_ = scale_;
  copy->format_ = format_;
  copy->name_ = name_;
  copy->renderingMode_ = mode;
  return copy;
}

std::string UIImage::describe() const {
  // The size here is in pixels, unlike size(). Parts that do not apply are left out: a blank image
  // shows no format, and a mode other than template or original adds nothing.
  std::string s = std::to_string(width_) + "x" + std::to_string(height_) + "@" + ViewProperties::number(scale_);
  if (format_ == Format::PNG) s += " png";
  if (format_ == Format::JPEG) s += " jpeg";
  if (!name_.empty()) s += " " + name_;
  if (renderingMode_ == UIImageRenderingModeAlwaysTemplate) s += " template";
  if (renderingMode_ == UIImageRenderingModeAlwaysOriginal) s += " original";
  return s;
}
