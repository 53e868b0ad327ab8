/*
 * Finds a font's bytes by mapping the bare name to a console font, then trying that font's file
 * name with each suffix in each folder. An unknown name fails before the disk is touched. The
 * first regular file found settles the result, whether or not it can be read. ReadMaybeGzipped
 * gives only the reason for a failure, and Read adds the font name and path.
 */
#include "platform/window/console_fonts.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

namespace platform {

namespace {

struct FontName {
  std::string_view bare;     // as the program asks
  std::string_view console;  // the console font standing for it
};

// default8x16 holds every code page 437 shape; the Uni2 fonts are the VGA shapes at 14 and 8 lines.
constexpr std::array<FontName, 4> kFontNames{{
    {"VGAFIX.FON", "default8x16"},
    {"EGAFIX.FON", "Uni2-VGA14"},
    {"CGAFIX.FON", "Uni2-VGA8"},
    {"HERCULES.FON", "Uni2-VGA14"},
}};

constexpr std::array<std::string_view, 4> kSuffixes{".psf.gz", ".psfu.gz", ".psf", ".psfu"};
// 1 MiB, a bound on what a wrong file or a small one that unpacks hugely can take up in memory.
constexpr std::size_t kMaxFontBytes = 1 << 20;

// Ignores case; names of different lengths never match. The casts matter because toupper is
// undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// Closes the file on the early returns, where the result of closing no longer matters; the
// successful path closes by hand to check it.
struct GzCloser {
  void operator()(gzFile f) const { gzclose(f); }
};

// zlib reads gzip files and passes uncompressed ones through unchanged. The failure says why,
// without the file's name.
base::Result<std::vector<std::uint8_t>> ReadMaybeGzipped(const std::filesystem::path& path) {
  constexpr std::string_view kDamaged = "its compressed data is damaged or cut short";
  std::unique_ptr<gzFile_s, GzCloser> file(gzopen(path.c_str(), "rb"));
  if (!file) return base::Failure{std::strerror(errno)};
  std::vector<std::uint8_t> bytes;
  std::array<std::uint8_t, 16384> chunk{};
  while (true) {
    const int n = gzread(file.get(), chunk.data(), static_cast<unsigned>(chunk.size()));
    if (n < 0) return base::Failure{std::string(kDamaged)};
    if (n == 0) break;
    // The last chunk is usually partly filled, so just the n bytes read are added.
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + n);
    // Checked after each chunk, so the buffer holds at most 16384 bytes beyond the limit.
    if (bytes.size() > kMaxFontBytes) return base::Failure{"it is larger than any console font"};
  }
  // A stream cut short reads as a plain end of file; only closing tells.
  if (gzclose(file.release()) != Z_OK) return base::Failure{std::string(kDamaged)};
  return bytes;
}

std::string FolderList(const std::vector<std::filesystem::path>& folders) {
  std::string list;
  for (const auto& f : folders) list += (list.empty() ? "" : ", ") + f.string();
  return list;
}

}  // namespace

std::vector<std::filesystem::path> DefaultConsoleFontFolders() {
  return {"/usr/share/consolefonts", "/usr/share/kbd/consolefonts", "/usr/lib/kbd/consolefonts",
          "/lib/kbd/consolefonts"};
}

ConsoleFonts::ConsoleFonts(std::vector<std::filesystem::path> folders) : folders_(std::move(folders)) {}

base::Result<std::vector<std::uint8_t>> ConsoleFonts::Read(std::string_view name) {
  const auto known = std::find_if(kFontNames.begin(), kFontNames.end(),
                                  [&](const FontName& f) { return SameName(f.bare, name); });
  if (known == kFontNames.end()) return base::Failure{"no console font stands for " + std::string(name)};
  // Folder order outranks suffix order: a .psfu in the first folder wins over a .psf.gz in the
  // second.
  for (const auto& folder : folders_) {
    for (const auto suffix : kSuffixes) {
      const std::filesystem::path path = folder / (std::string(known->console) + std::string(suffix));
      // With an error code, a missing or unreadable folder counts as not found instead of
      // throwing.
      std::error_code ec;
      if (!std::filesystem::is_regular_file(path, ec)) continue;
      base::Result<std::vector<std::uint8_t>> bytes = ReadMaybeGzipped(path);
      // A damaged match ends the search, so the user hears of it rather than silently getting
      // another copy.
      if (!bytes)
        return base::Failure{"font " + std::string(name) + ": cannot read " + path.string() + ": " +
                             bytes.error()};
      return bytes;
    }
  }
  return base::Failure{"font " + std::string(name) + ": console font " + std::string(known->console) +
                       " not found in " + FolderList(folders_) +
                       " (packages console-data and console-setup-linux)"};
}

}  // namespace platform
