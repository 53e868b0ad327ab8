/*
 * Writes small indexed pictures to real files and reads them back with the tests' own PNG reader,
 * so pixels and palette are compared after the full trip. The failure cases check that a refused
 * write comes back as a Status carrying the reason.
 */
#include "platform/window/png_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/png_read.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using testing_support::ReadIndexedPng;

// The process id keeps test processes that run at the same time from sharing a file.
fs::path TempFile(const std::string& name) {
  return fs::temp_directory_path() / (name + "." + std::to_string(::getpid()) + ".png");
}

TEST(PngFileTest, IndexedPixelsAndThePaletteComeBackAsWritten) {
  const fs::path path = TempFile("roundtrip");
  Palette16 palette{};
  // Entry i is (16i, 7, 255 - i), so swapped channels or shifted entries show up; entry 15 is
  // (240, 7, 240).
  for (int i = 0; i < 16; ++i)
    palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i * 16), 7,
                                            static_cast<std::uint8_t>(255 - i)};
  const std::vector<std::uint8_t> pixels{0,  1, 2, 15, 14,
                                         13, 7, 8, 9};  // odd width: packed rows end mid-byte
  const base::Status written = WriteIndexedPng(path, 3, 3, pixels, palette);
  ASSERT_TRUE(written) << written.error();
  const auto image = ReadIndexedPng(path);
  // Removed before the result is checked, because a failed ASSERT leaves the test at once.
  fs::remove(path);
  ASSERT_TRUE(image) << image.error();
  EXPECT_EQ(image->width, 3);
  EXPECT_EQ(image->height, 3);
  EXPECT_EQ(image->pixels, pixels);
  EXPECT_EQ(image->palette[15].r, 240);
  EXPECT_EQ(image->palette[15].b, 240);
}

TEST(PngFileTest, FailuresAreReportedWithTheReason) {
  const Palette16 palette{};
  const base::Status uncreatable =
      WriteIndexedPng("/nonexistent-dir/x.png", 1, 1, std::vector<std::uint8_t>{0}, palette);
  EXPECT_FALSE(uncreatable);
  EXPECT_NE(uncreatable.error().find("/nonexistent-dir/x.png: No such file or directory"), std::string::npos)
      << uncreatable.error();
  // A device that takes no byte: the picture is written, but never arrives.
  const base::Status full = WriteIndexedPng("/dev/full", 1, 1, std::vector<std::uint8_t>{0}, palette);
  // Opening this device succeeds and writing fails. With buffered output the error may surface
  // only at the flush or close, so those results count too.
  EXPECT_FALSE(full);
  EXPECT_EQ(full.error(), "cannot write /dev/full: No space left on device");
  EXPECT_TRUE(fs::exists("/dev/full")) << "a device written to is left alone";
  // A 2 x 2 picture needs four pixels and gets one, so the size mismatch must be refused.
  EXPECT_FALSE(WriteIndexedPng(TempFile("size"), 2, 2, std::vector<std::uint8_t>{0}, palette));
  const fs::path junk = TempFile("junk");
  std::ofstream(junk) << "not a picture";
  const auto read = ReadIndexedPng(junk);
  EXPECT_FALSE(read);
  EXPECT_NE(read.error().find(junk.string()), std::string::npos);
  fs::remove(junk);
}

}  // namespace
}  // namespace platform
