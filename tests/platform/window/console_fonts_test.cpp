/*
 * Resolves DOS-style font names to PSF console fonts and checks the bytes that come back. The
 * parameterised suite searches the default folders, so it needs the fonts installed on the
 * machine, and it follows each font from reading through parsing to glyph lookup by Unicode value.
 * The folder tests pass their own search list instead and cover a missing font, a plain file and a
 * cut gzip stream.
 */
#include "platform/window/console_fonts.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

#include "base/cp437.h"
#include "graphics/psf_font.h"
#include "tests/scratch_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

struct ClassFont {
  const char* name;
  int height;
  bool all_of_cp437;  // the Uni2 fonts lack a few symbols (arrows, peseta, infinity, ...)
};

// GoogleTest finds this by argument-dependent lookup, so a failing case prints its font name
// instead of raw bytes.
void PrintTo(const ClassFont& c, std::ostream* os) { *os << c.name; }

// What the recorder's texts and frames use: ASCII, the accented letters, box drawing and sharp s.
bool RecorderCharacter(int ch) {
  // Code 158 is the peseta sign, one of the symbols the Uni2 fonts lack; 225 is the sharp s.
  return (ch >= 32 && ch < 127) || (ch >= 128 && ch <= 165 && ch != 158) || (ch >= 176 && ch <= 223) ||
         ch == 225;
}

class ConsoleFontsTest : public ::testing::TestWithParam<ClassFont> {};

// The system's fonts, as the setup script installs them: each class's cell size, and a glyph for
// every character the recorder shows (for the 480-line font: all of code page 437).
TEST_P(ConsoleFontsTest, EachClassFontIsFoundAndShowsTheRecordersCharacters) {
  ConsoleFonts fonts;
  const auto bytes = fonts.Read(GetParam().name);
  ASSERT_TRUE(bytes) << bytes.error();
  const auto font = graphics::PsfFont::Parse(*bytes);
  ASSERT_TRUE(font) << font.error();
  EXPECT_EQ(font->width(), 8);
  EXPECT_EQ(font->height(), GetParam().height);
  ASSERT_TRUE(font->has_unicode_table());
  // Gaps are gathered into one string, so a single failure lists every missing code instead of
  // stopping at the first.
  std::string missing;
  for (int ch = 1; ch < 255; ++ch)
    if ((GetParam().all_of_cp437 || RecorderCharacter(ch)) &&
        !font->GlyphFor(base::kCp437ToUnicode[static_cast<std::size_t>(ch)]))
      missing += std::to_string(ch) + " ";
  EXPECT_EQ(missing, "");
}

// Test names may hold only letters, digits and underscores, so the dot has to go; the first three
// letters must stay distinct among the fonts.
INSTANTIATE_TEST_SUITE_P(Classes, ConsoleFontsTest,
                         ::testing::Values(ClassFont{"VGAFIX.FON", 16, true},
                                           ClassFont{"EGAFIX.FON", 14, false},
                                           ClassFont{"CGAFIX.FON", 8, false},
                                           ClassFont{"HERCULES.FON", 14, false}),
                         [](const auto& info) { return std::string(info.param.name).substr(0, 3); });

class FontFolder : public ::testing::Test {
 protected:
  // Must stay declared before dir_, which is initialised from it.
  const testing_support::ScratchFolder folder_;
  const fs::path& dir_ = folder_.path();
};

TEST_F(FontFolder, WithoutTheFontTheMessageNamesTheFoldersSearched) {
  ConsoleFonts fonts({dir_, dir_ / "more"});
  const auto read = fonts.Read("VGAFIX.FON");
  const std::string& error = read.error();
  EXPECT_FALSE(read);
  EXPECT_NE(error.find("VGAFIX.FON"), std::string::npos) << error;
  EXPECT_NE(error.find("default8x16"), std::string::npos) << error;
  EXPECT_NE(error.find(dir_.string() + ", " + (dir_ / "more").string()), std::string::npos) << error;
}

TEST_F(FontFolder, AnUncompressedFontIsReadAsItIs) {
  // The explicit length keeps the zero byte, which would otherwise end the string after two bytes.
  // The temporary stream closes at the end of the statement, so the data is on disk before Read.
  std::ofstream(dir_ / "Uni2-VGA8.psf", std::ios::binary) << std::string("\x36\x04\x00\x08rest", 8);
  ConsoleFonts fonts({dir_});
  const auto bytes = fonts.Read("cgafix.fon");
  ASSERT_TRUE(bytes) << bytes.error();
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), std::string("\x36\x04\x00\x08rest", 8));
}

TEST_F(FontFolder, ADamagedGzipFileIsReportedNotTaken) {
  gzFile gz = gzopen((dir_ / "default8x16.psf.gz").c_str(), "wb");
  gzputs(gz, "a font");
  gzclose(gz);
  // A gzip header takes 10 bytes, so two bytes of compressed data survive: the file opens as gzip
  // but cannot be unpacked.
  fs::resize_file(dir_ / "default8x16.psf.gz", 12);  // cut inside the compressed stream
  ConsoleFonts fonts({dir_});
  const auto read = fonts.Read("VGAFIX.FON");
  EXPECT_FALSE(read);
  EXPECT_NE(read.error().find("cannot read"), std::string::npos) << read.error();
}

TEST(ConsoleFontsNamesTest, OnlyTheFourFontFilesAreKnown) {
  ConsoleFonts fonts;
  const auto read = fonts.Read("LITT.CHR");
  EXPECT_FALSE(read);
  EXPECT_NE(read.error().find("LITT.CHR"), std::string::npos);
}

}  // namespace
}  // namespace platform
