/*
 * Checks that PNG and JPEG data decode to images with the right size, scale and format, that
 * damaged or oversized data gives nil, and that changing the rendering mode leaves the original
 * alone. Image bytes come from fixture files, either read directly or opened through the device
 * root. The broken inputs are made by cutting those files short or by building a header by hand.
 */
#include "uikit/UIImage.h"
#include "uikit/UIImageView.h"

#include "foundation/DeviceFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <zlib.h>

namespace {

// A file that cannot be read gives an empty vector, not an error, so a test that slices the bytes
// must first check that there are some.
std::vector<std::uint8_t> fixture(const std::string& name) {
  auto bytes = readHostFile(std::string(ZK_UIKIT_FIXTURES) + "/" + name);
  return bytes ? *bytes : std::vector<std::uint8_t>{};
}

TEST(UIImageTest, SizesFromPNGAndJPEGAtScaleOne) {
  // Paths such as "/artwork-100x100.png" are resolved under this root, so it must be set before
  // the images are opened.
  DeviceRoot::set(ZK_UIKIT_FIXTURES);
  auto png = UIImage::imageWithContentsOfFile("/artwork-100x100.png");
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->size(), CGSizeMake(100, 100));
  EXPECT_EQ(png->scale(), 1);
  EXPECT_EQ(png->format(), UIImage::Format::PNG);

  auto jpeg = send<std::shared_ptr<UIImage>>(UIImage::staticClass(), "imageWithData:"_sel, id(NSData::make(fixture("photo-64x48.jpg"))));
  ASSERT_NE(jpeg, nullptr);
  EXPECT_EQ(jpeg->size(), CGSizeMake(64, 48));
  EXPECT_EQ(jpeg->format(), UIImage::Format::JPEG);

  // A file named @2x is that many pixels per point.
  auto retina = UIImage::imageWithContentsOfFile("/icon-30x20@2x.png");
  ASSERT_NE(retina, nullptr);
  EXPECT_EQ(retina->scale(), 2);
  EXPECT_EQ(retina->size(), CGSizeMake(15, 10));
  // Data has no file name to take a scale from, so it is passed in: 64 x 48 pixels at 2 per point
  // give 32 x 24.
  EXPECT_EQ(UIImage::imageWithData(fixture("photo-64x48.jpg"), 2)->size(), CGSizeMake(32, 24));

  EXPECT_EQ(UIImage::imageWithContentsOfFile("/missing.png"), nullptr);
}

// A PNG whose header claims a size the decoder refuses to allocate for.
std::vector<std::uint8_t> hugePNG() {
  // PNG stores integers with the highest byte first, so 13 is written as 0, 0, 0, 13.
  auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> ihdr = {'I', 'H', 'D', 'R'};
  be32(ihdr, 100000);
  be32(ihdr, 100000);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  // The length counts the chunk's data but not its type: two sizes of 4 bytes and 5 further bytes
  // make 13, although ihdr holds 17.
  be32(out, 13);
  out.insert(out.end(), ihdr.begin(), ihdr.end());
  // The checksum covers the type and the data but not the length. A correct one matters here, so
  // that the claimed size is what the decoder meets and not a corrupt chunk.
  be32(out, static_cast<std::uint32_t>(crc32(0, ihdr.data(), static_cast<uInt>(ihdr.size()))));
  return out;
}

TEST(UIImageTest, WhatIsNotAWholeImageGivesNil) {
  auto png = fixture("artwork-100x100.png");
  auto jpeg = fixture("photo-64x48.jpg");
  // The cases below take iterators up to 20 bytes into these vectors, which would be undefined on
  // empty ones.
  ASSERT_FALSE(png.empty());
  ASSERT_FALSE(jpeg.empty());
  struct Case {
    const char* what;
    std::vector<std::uint8_t> bytes;
  };
  const Case cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"png cut in its data", std::vector<std::uint8_t>(png.begin(), png.begin() + static_cast<long>(png.size() / 2))},
      {"png signature only", std::vector<std::uint8_t>(png.begin(), png.begin() + 8)},
      {"jpeg header cut", std::vector<std::uint8_t>(jpeg.begin(), jpeg.begin() + 20)},
      {"png far too large", hugePNG()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UIImage::imageWithData(c.bytes), nullptr);
  }
}

TEST(UIImageTest, RenderingModeMakesACopy) {
  auto image = UIImage::imageWithData(fixture("artwork-100x100.png"));
  ASSERT_NE(image, nullptr);
  // The result carries the new mode while the source must keep the automatic one, so an image
  // shared by several views is not changed for the others.
  auto tinted = send<std::shared_ptr<UIImage>>(image, "imageWithRenderingMode:"_sel,
                                               static_cast<NSInteger>(UIImageRenderingModeAlwaysTemplate));
  ASSERT_NE(tinted, nullptr);
  EXPECT_EQ(tinted->renderingMode(), UIImageRenderingModeAlwaysTemplate);
  EXPECT_EQ(image->renderingMode(), UIImageRenderingModeAutomatic);
  EXPECT_EQ(tinted->size(), image->size());
  // A view made from an image takes its size in points, with the origin at zero.
  auto view = UIImageView::withImage(tinted);
  EXPECT_EQ(view->frame(), CGRectMake(0, 0, 100, 100));
  view->setImage(nullptr);  // another image keeps the frame
  EXPECT_EQ(view->frame(), CGRectMake(0, 0, 100, 100));
}

}  // namespace
