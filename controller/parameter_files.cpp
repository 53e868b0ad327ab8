/*
 * Turns ramp, switch point and table blocks into file bytes and back, and decides whether bytes
 * read from disk may become a block. Loading runs from ReadParameterFileBytes to
 * CheckParameterFile, which decodes, brings the two-way fields into their shown form, tests limits
 * and length, and then hands over the block. Saving runs from EncodeFileBlock to
 * WriteFileAtomically. The encoders and decoders share no field table, so the field order in each
 * pair of lists has to be changed together.
 */
#include "controller/parameter_files.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/files/file_save.h"
#include "protocol/records.h"

namespace controller {
namespace {

using protocol::AngleTable;
using protocol::BlockKind;
using protocol::RampBlock;
using protocol::SwitchPointBlock;
using protocol::TableBlock;

// Must equal the number of fields listed in EncodeTableFile and DecodeTableFile, since the read
// limit below is computed from it.
constexpr std::size_t kTableHeaderFields = 8;
// A table with all its entries is the longest of the three kinds: with 1440 entries, 10 + 32 +
// 5760 = 5802 bytes.
constexpr std::size_t kLargestFile =
    kFileMagic.size() + 4 * kTableHeaderFields + 4 * protocol::ANGLE_TABLE_SIZE;

template <class Int>
void PutLittleEndian(std::vector<std::uint8_t>& out, Int value) {
  // Shifting the unsigned form brings in zeros and makes negative values plain bit patterns: a
  // 16-bit -2 is 0xFFFE and goes out as FE, FF.
  auto bits = static_cast<std::make_unsigned_t<Int>>(value);
  for (std::size_t i = 0; i < sizeof(Int); ++i, bits >>= 8)
    out.push_back(static_cast<std::uint8_t>(bits & 0xFF));
}

std::vector<std::uint8_t> StartFile() { return {kFileMagic.begin(), kFileMagic.end()}; }

bool HasMagic(std::span<const std::uint8_t> bytes) {
  // The length test has to come first, because std::equal reads as many bytes as the magic has.
  return bytes.size() >= kFileMagic.size() && std::equal(kFileMagic.begin(), kFileMagic.end(), bytes.begin());
}

// Reads the file's fields one after the other; a field the file holds only in part, or not at
// all, is left as it was.
class FieldReader {
 public:
  // Starts after the magic.
  explicit FieldReader(std::span<const std::uint8_t> file) : bytes_(file.subspan(kFileMagic.size())) {}

  template <class Int>
  void Read(Int& field) {
    if (at_ + sizeof(Int) > bytes_.size()) {
      // Jumping to the end keeps a later, narrower field from picking up the leftover bytes of
      // this one.
      at_ = bytes_.size();
      return;
    }
    // Built up by shifts, so the result does not depend on the byte order of the machine: FE, FF
    // becomes 0xFFFE, which is -2 as a 16-bit field.
    std::make_unsigned_t<Int> bits = 0;
    for (std::size_t i = 0; i < sizeof(Int); ++i)
      bits |= static_cast<decltype(bits)>(bytes_[at_ + i]) << (8 * i);
    field = static_cast<Int>(bits);
    at_ += sizeof(Int);
  }

 private:
  // A view without a copy, so the file's bytes must outlive the reader. Cutting off the magic
  // needs at least that many bytes, which is why the decoders call HasMagic before they make a
  // reader.
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

// A parameter file's name part has 1 to 8 characters: the load dialog has room for no more, and
// the block takes the name it shows.
bool IsParameterFileName(const std::filesystem::directory_entry& entry, BlockKind kind) {
  // An entry whose type cannot be determined counts as not regular and is skipped instead of
  // throwing.
  std::error_code ignored;
  const std::string name = entry.path().filename().string();
  // The index of the last dot is also the length of the name part: "A.B.X" has 3 characters there,
  // and a name that starts with its only dot has 0 and is turned down.
  const std::size_t name_part = name.rfind('.');
  return entry.is_regular_file(ignored) && KindOfFileName(name) == kind && name_part >= 1 &&
         name_part <= protocol::NAME_LENGTH;
}

// Why a file's block, its choices already taken as shown, is not stored: a value outside its limits
// or (MustBeWhole) a file shorter than `whole_size`, the size a save of the block as read writes.
// The working copy changes only once a file passed every check.
std::optional<FileRefusal> Checked(std::optional<protocol::FieldOutOfRange> outside,
                                   std::span<const std::uint8_t> bytes, std::size_t whole_size,
                                   FileLength length) {
  // The limits come before the length, so a short file whose missing fields became 0 can be
  // refused for such a 0 rather than for its size.
  if (outside) return FileRefusal{protocol::Describe(*outside), outside};
  // Bytes beyond the whole size are no reason to refuse.
  if (length == FileLength::MustBeWhole && bytes.size() < whole_size)
    return FileRefusal{"ends after " + std::to_string(bytes.size()) +
                           " bytes, a whole file of its kind has " + std::to_string(whole_size),
                       std::nullopt};
  return std::nullopt;
}

FileRefusal NotOfItsKind() { return {"no valid parameter file of its kind", std::nullopt}; }

std::optional<FileRefusal> CheckRamp(std::span<const std::uint8_t> bytes, FileLength length,
                                     FileBlock& block) {
  auto ramp = DecodeRampFile(bytes);
  if (!ramp) return NotOfItsKind();
  // Has to precede the limit check and the size calculation, which both work on the values as
  // shown.
  protocol::TakeTwoWayFieldsAsShown(*ramp);
  if (auto refusal = Checked(protocol::OutOfRange(*ramp), bytes, EncodeRampFile(*ramp).size(), length))
    return refusal;
  block.ramp = *ramp;
  return std::nullopt;
}

// Every position a switch point's 16 bits can hold fits its field.
std::optional<FileRefusal> CheckSwitchPoints(std::span<const std::uint8_t> bytes, FileLength length,
                                             FileBlock& block) {
  auto points = DecodeSwitchPointFile(bytes);
  if (!points) return NotOfItsKind();
  protocol::TakeTwoWayFieldsAsShown(*points);
  if (auto refusal = Checked(std::nullopt, bytes, EncodeSwitchPointFile(*points).size(), length))
    return refusal;
  block.switch_points = *points;
  return std::nullopt;
}

std::optional<FileRefusal> CheckTable(std::span<const std::uint8_t> bytes, FileLength length,
                                      FileBlock& block) {
  auto table = DecodeTableFile(bytes);
  if (!table) return NotOfItsKind();
  protocol::TakeTwoWayFieldsAsShown(table->block);
  // The whole size follows the file's own position count: 100 positions need 10 + 32 + 400 = 442
  // bytes. A count outside the table is expected to fail the limits first, so the clamped size is
  // not what decides there.
  if (auto refusal = Checked(protocol::OutOfRange(table->block, table->angles), bytes,
                             EncodeTableFile(table->block, table->angles).size(), length))
    return refusal;
  block.table = *table;
  return std::nullopt;
}

std::string ErrnoText(std::string_view what, const std::filesystem::path& file) {
  // Takes errno as it stands, so call it directly after the failed operation, before another
  // library call can change it.
  return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// The user's file and the reason; the temporary file of the save is never named.
base::Status SaveStatus(const std::filesystem::path& target, int error_number) {
  if (error_number == 0) return {};
  return base::Failure{"cannot save " + target.string() + ": " + std::strerror(error_number)};
}

}  // namespace

// Seven 16-bit fields after the magic, 24 bytes in all.
std::vector<std::uint8_t> EncodeRampFile(const RampBlock& block) {
  std::vector<std::uint8_t> out = StartFile();
  for (const std::int16_t field :
       {block.max_speed, block.target_speed, block.lag_distance, block.release_control, block.settling_time,
        block.switch_off_mode, block.standstill_factor})
    PutLittleEndian(out, field);
  return out;
}

std::vector<std::uint8_t> EncodeSwitchPointFile(const SwitchPointBlock& block) {
  std::vector<std::uint8_t> out = StartFile();
  for (const protocol::SwitchPoint& point : block.points) {
    PutLittleEndian(out, point.logic);
    PutLittleEndian(out, point.position);
  }
  return out;
}

std::vector<std::uint8_t> EncodeTableFile(const TableBlock& block, const AngleTable& angles) {
  std::vector<std::uint8_t> out = StartFile();
  for (const std::int32_t field :
       {block.position_width, block.count_direction, block.start_mode, block.table_type,
        block.travel_to_centre, block.distribution, block.position_count, block.turn_count})
    PutLittleEndian(out, field);
  // The header keeps the count as given, but the entries are bounded by the array: a count of -1
  // writes the header alone, and one that is too large does not read past the table.
  const auto count =
      static_cast<std::size_t>(std::clamp<std::int32_t>(block.position_count, 0, angles.size()));
  for (std::size_t i = 0; i < count; ++i) PutLittleEndian(out, angles[i]);
  return out;
}

std::optional<RampBlock> DecodeRampFile(std::span<const std::uint8_t> bytes) {
  if (!HasMagic(bytes)) return std::nullopt;
  // Explicit zeros, because the reader leaves missing fields untouched and they must come out as
  // 0.
  RampBlock block{0, 0, 0, 0, 0, 0, 0};
  FieldReader reader(bytes);
  for (std::int16_t* field :
       {&block.max_speed, &block.target_speed, &block.lag_distance, &block.release_control,
        &block.settling_time, &block.switch_off_mode, &block.standstill_factor})
    reader.Read(*field);
  return block;
}

std::optional<SwitchPointBlock> DecodeSwitchPointFile(std::span<const std::uint8_t> bytes) {
  if (!HasMagic(bytes)) return std::nullopt;
  // The entries are cleared and then filled byte by byte from what the file holds.
  std::vector<std::uint8_t> padded(kFileMagic.size() + 16, 0);
  // Copies at most 26 bytes and leaves zeros behind a short file. A position cut in half therefore
  // keeps its low byte: a lone 05 reads as 5, where the ramp decoder would leave the whole field
  // at 0.
  std::copy_n(bytes.begin(), std::min(bytes.size(), padded.size()), padded.begin());
  SwitchPointBlock block;
  FieldReader reader(padded);
  for (protocol::SwitchPoint& point : block.points) {
    reader.Read(point.logic);
    reader.Read(point.position);
  }
  return block;
}

std::optional<TableFileContents> DecodeTableFile(std::span<const std::uint8_t> bytes) {
  if (!HasMagic(bytes)) return std::nullopt;
  // Header fields the file lacks keep the defaults set here, and angles it lacks stay 0.
  TableFileContents contents;
  TableBlock& block = contents.block;
  FieldReader reader(bytes);
  for (std::int32_t* field :
       {&block.position_width, &block.count_direction, &block.start_mode, &block.table_type,
        &block.travel_to_centre, &block.distribution, &block.position_count, &block.turn_count})
    reader.Read(*field);
  const std::int32_t count = std::clamp<std::int32_t>(block.position_count, 0, contents.angles.size());
  if (count != block.position_count) return contents;  // no table holds this count: its limits refuse it
  for (std::int32_t i = 0; i < count; ++i) reader.Read(contents.angles[static_cast<std::size_t>(i)]);
  return contents;
}

std::optional<BlockKind> KindOfFileName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // Without this test, npos + 1 would wrap to 0 and a name without a dot would be taken as an
  // extension.
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(name.substr(dot + 1));
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  for (const BlockKind kind : protocol::kAllBlockKinds)
    if (extension == protocol::Extension(kind)) return kind;
  return std::nullopt;
}

std::vector<std::string> ListParameterFiles(const std::filesystem::path& dir, BlockKind kind) {
  std::vector<std::string> names;
  std::error_code error;
  // The error_code forms do not throw for file system errors: a directory that cannot be opened
  // gives an empty list, and an error midway ends the loop with the names found so far.
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (!IsParameterFileName(*it, kind)) continue;
    names.push_back(it->path().filename().string());
  }
  // The first 50 in sorted order, so that which names are shown does not depend on the
  // directory's own order.
  std::sort(names.begin(), names.end());
  if (names.size() > kMaxListedFiles) names.resize(kMaxListedFiles);
  return names;
}

std::string QuotedFileName(const std::filesystem::path& file) { return '"' + file.string() + '"'; }

base::Result<std::vector<std::uint8_t>> ReadParameterFileBytes(const std::filesystem::path& file) {
  std::error_code unknown;  // then the open below says why
  // Follows symbolic links, so a link to a regular file is accepted. A path that does not exist
  // passes the type test and fails at the open.
  const std::filesystem::file_status status = std::filesystem::status(file, unknown);
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    return base::Failure{QuotedFileName(file) + " is no regular file"};
  std::ifstream in(file, std::ios::binary);
  if (!in) return base::Failure{ErrnoText("cannot open", file)};
  std::vector<std::uint8_t> bytes(kLargestFile);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Reaching the end early sets eof and fail but not bad, so a file shorter than the buffer is no
  // error. gcount then gives the true length, and anything past the buffer is left unread.
  if (in.bad()) return base::Failure{ErrnoText("cannot read", file)};
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

base::Status CanWriteFileAtomically(const std::filesystem::path& target) {
  return SaveStatus(target, platform::CheckSaveable(target));
}

base::Status WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes) {
  return SaveStatus(target, platform::SaveFile(target, bytes, platform::SaveMode::Replace));
}

std::optional<FileRefusal> CheckParameterFile(BlockKind kind, std::span<const std::uint8_t> bytes,
                                              FileLength length, FileBlock& block) {
  // Filled separately so that a refusal leaves the caller's block untouched. On success the whole
  // block is replaced, which resets the parts of the other kinds to their defaults; this matters
  // because FileBlock's equality compares those parts too.
  FileBlock checked;
  checked.kind = kind;
  std::optional<FileRefusal> refusal;
  switch (kind) {
    case BlockKind::Ramp:
      refusal = CheckRamp(bytes, length, checked);
      break;
    case BlockKind::SwitchPoints:
      refusal = CheckSwitchPoints(bytes, length, checked);
      break;
    case BlockKind::Table:
      refusal = CheckTable(bytes, length, checked);
      break;
  }
  if (!refusal) block = checked;
  return refusal;
}

std::vector<std::uint8_t> EncodeFileBlock(const FileBlock& block) {
  switch (block.kind) {
    case BlockKind::Ramp:
      return EncodeRampFile(block.ramp);
    case BlockKind::SwitchPoints:
      return EncodeSwitchPointFile(block.switch_points);
    case BlockKind::Table:
      return EncodeTableFile(block.table.block, block.table.angles);
  }
  // Reached only when kind holds none of the enumerators; the result then lacks even the magic.
  return {};
}

std::string FileNameForBlock(const std::filesystem::path& file, BlockKind kind) {
  // Cutting to 8 characters can make different files share a name: "traverse1" and "traverse2"
  // both become "TRAVERSE". The extension comes from kind, not from the file's own name.
  std::string name = file.stem().string().substr(0, protocol::NAME_LENGTH);
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
  return name + "." + std::string(protocol::Extension(kind));
}

}  // namespace controller
