/*
 * Moves parameter blocks between files, the controller and the report. Whatever a file can refuse
 * is found first, then context.OpenLine opens the line, then the records are exchanged, and
 * Report::Finish turns the outcome into the exit status. Blocks are broken down into lists of
 * BlockField for printing and comparing, so the two forms of diff and the read-back of send share
 * CompareFields and the JSON form of a difference. Blocks that are received stay in memory until
 * the last one has come, and only then is a file written. Several loops pair lists by index with
 * the command's arguments, so those lists must keep the arguments' order.
 */
#include "qtctl/block_commands.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "controller/block_fields.h"
#include "controller/block_transfers.h"
#include "qtctl/block_files.h"

namespace qtctl {
namespace {

namespace fs = std::filesystem;
using controller::BlockField;
using controller::FieldDifference;
using controller::FileBlock;
using controller::RecordBlock;
using protocol::BlockKind;

// Text values become JSON strings, while the others are handed to NumberText in the digits the
// field already has, with no parsing here. The "unit" key is left out when a field has no unit, so
// a reader of the JSON must not count on it.
json::Value FieldsJson(const std::vector<BlockField>& fields) {
  std::vector<json::Value> items;
  for (const BlockField& field : fields) {
    json::Object item;
    item.Add("name", json::String(field.name))
        .Add("value", field.is_text ? json::String(field.value) : json::NumberText(field.value));
    if (!field.unit.empty()) item.Add("unit", json::String(field.unit));
    items.push_back(item.Text());
  }
  return json::Array(items);
}

// A side that reads "-" becomes null. The test comes before the choice between text and number,
// because a dash must not reach NumberText.
json::Value SideJson(const FieldDifference& difference, const std::string& value) {
  if (value == "-") return json::Null();
  return difference.is_text ? json::String(value) : json::NumberText(value);
}

// Each difference as {"field": ..., first_key: ..., second_key: ...}.
json::Value DifferencesJson(const std::vector<FieldDifference>& differences, std::string_view first_key,
                            std::string_view second_key) {
  std::vector<json::Value> items;
  for (const FieldDifference& difference : differences)
    items.push_back(json::Object()
                        .Add("field", json::String(difference.name))
                        .Add(first_key, SideJson(difference, difference.first))
                        .Add(second_key, SideJson(difference, difference.second))
                        .Text());
  return json::Array(items);
}

// Never cuts: with width 24 a name of 10 characters gets 14 blanks, and one of 30 characters stays
// whole and only pushes the value to the right.
std::string Padded(std::string text, std::size_t width) {
  if (text.size() < width) text.resize(width, ' ');
  return text;
}

// The blocks of every file, or the first file's refusal; nothing has been sent yet.
base::Result<std::vector<FileBlock>> ReadAll(Context& context, bool for_controller) {
  // blocks[i] belongs to args[i]; Send relies on this when it pairs each block with its file name
  // again.
  std::vector<FileBlock> blocks;
  for (const std::string& file : context.invocation().args) {
    base::Result<FileBlock> block = ReadBlockFile(file, context.model(), for_controller);
    if (!block) return base::Failure{block.error()};
    blocks.push_back(std::move(*block));
  }
  return blocks;
}

// The fields the controller holds after a send of the file, as the diff with a device compares them.
std::vector<BlockField> AsSent(const FileBlock& block, const fs::path& file) {
  // Goes through the same BlockForSending call as Send, with the name made from the file in the
  // same way. What sending itself changes in a block therefore does not show up as a difference
  // from the controller.
  return controller::FileBlockFields(
      controller::BlockForSending(block, controller::FileNameForBlock(file, block.kind)).block);
}

// One side of a diff: its key in the JSON differences and its name in the text lines.
struct DiffSide {
  std::string_view key;
  std::string name;
};

// The differences in text and JSON: status 0 when there are none, 1 otherwise.
int FinishDiff(Report& report, const std::vector<FieldDifference>& differences, const DiffSide& first,
               const DiffSide& second) {
  report.Set("same", json::Bool(differences.empty()));
  report.Set("differences", DifferencesJson(differences, first.key, second.key));
  for (const FieldDifference& difference : differences)
    report.Line(difference.name + ": " + first.name + " " + difference.first + ", " + second.name + " " +
                difference.second);
  // The + binds more tightly than ?:, so the suffix belongs to the count alone. Three differences
  // give three lines and then "3 fields differ".
  report.Line(differences.empty() ? "same" : std::to_string(differences.size()) + " fields differ");
  return report.Finish(differences.empty() ? 0 : 1);
}

// Reads with for_controller false, so two ramp files can be compared even under a model that has
// no ramp block. Every refusal ends with status 2, because status 1 already means that the blocks
// differ.
int DiffFiles(Context& context, const fs::path& a, const fs::path& b) {
  Report& report = context.report();
  const base::Result<FileBlock> first = ReadBlockFile(a, context.model(), false);
  if (!first) return report.Finish(2, first.error());
  const base::Result<FileBlock> second = ReadBlockFile(b, context.model(), false);
  if (!second) return report.Finish(2, second.error());
  // The field lists come from the blocks' kinds, so the kinds must agree before CompareFields is
  // given the two lists.
  if (first->kind != second->kind)
    return report.Finish(2, controller::QuotedFileName(a) + " holds a " + std::string(KindName(first->kind)) +
                                " block and " + controller::QuotedFileName(b) + " a " +
                                std::string(KindName(second->kind)) +
                                " block: only blocks of one kind compare");
  const auto differences =
      controller::CompareFields(controller::FileBlockFields(*first), controller::FileBlockFields(*second));
  report.Set("kind", json::String(KindName(first->kind)));
  return FinishDiff(report, differences, {"a", a.string()}, {"b", b.string()});
}

// Reads with for_controller true, so a kind the model lacks is refused before the line is opened.
// Failures of the line and of the transfer give status 2 here, where Send gives 1, because in a
// diff 1 stands for "differs".
int DiffWithController(Context& context, const fs::path& file) {
  Report& report = context.report();
  const base::Result<FileBlock> block = ReadBlockFile(file, context.model(), true);
  if (!block) return report.Finish(2, block.error());
  if (base::Status line = context.OpenLine(); !line) return report.Finish(2, line.error());
  // The block is requested by the file's own kind, so no check of the kinds is needed as it is in
  // DiffFiles.
  const auto received = controller::ReceiveRecordBlock(context.model().address_char, block->kind);
  if (!received) return report.Finish(2, received.error());
  const auto differences =
      controller::CompareFields(AsSent(*block, file), controller::FileBlockFields(received->block.block));
  report.Set("kind", json::String(KindName(block->kind)));
  // The name under which the controller holds the block is only reported. The comparison above is
  // given the inner block without it.
  report.Set("controller_name", json::String(received->block.name));
  return FinishDiff(report, differences, {"file", "file"}, {"controller", "controller"});
}

// What the controller holds after the send, compared field by field with what was sent.
base::Result<std::vector<FieldDifference>> ReadBack(Context& context, const RecordBlock& sent) {
  const auto received = controller::ReceiveRecordBlock(context.model().address_char, sent.block.kind);
  // Send puts "sent, but " ahead of this text, so the user reads "FILE: sent, but reading back: "
  // and then the reason.
  if (!received) return base::Failure{"reading back: " + received.error()};
  // What the record carries of the sent block, as the controller would hand it back unchanged.
  const base::Result<RecordBlock> carried =
      controller::DecodeRecordBlock(sent.block.kind, controller::EncodeRecordBlock(sent));
  // Without this round trip through the record, anything the encoding drops would be blamed on the
  // controller. Decoding may yield nothing, so its result has to be checked before it is used.
  if (!carried) return base::Failure{carried.error()};
  // RecordBlockFields takes the whole record on both sides, unlike the diff commands, which
  // compare only the inner blocks.
  return controller::CompareFields(controller::RecordBlockFields(*carried),
                                   controller::RecordBlockFields(received->block));
}

// The controller's name for a block, made fit for a file name: letters, digits, '-' and '_'.
std::string BackupName(const RecordBlock& block) {
  // "A B.1" becomes "A_B_1". The cast to unsigned char is needed because isalnum is undefined for
  // negative char values. An empty name, or one left with only '-' and '_', has no letter or digit
  // and so becomes "NONAME".
  std::string name;
  for (const char ch : block.name)
    name += (std::isalnum(static_cast<unsigned char>(ch)) || ch == '-' || ch == '_') ? ch : '_';
  // A name of dashes only is the controller's "no name", and no good start of a file name.
  if (std::none_of(name.begin(), name.end(), [](unsigned char ch) { return std::isalnum(ch); }))
    name = "NONAME";
  // The extension follows the kind, so blocks of different kinds that the controller holds under
  // one name still get files of their own.
  return name + "." + std::string(protocol::Extension(block.block.kind));
}

// tm_year counts from 1900 and tm_mon from 0, so 130 and 0 give "203001". The zero-padded fixed
// widths make the folder names sort by time.
std::string TimeStamp(const std::tm& time) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", time.tm_year + 1900, time.tm_mon + 1,
                time.tm_mday, time.tm_hour, time.tm_min, time.tm_sec);
  return text;
}

// The folder of this backup: the time, and "-2", "-3" .. after it when a backup of the same second
// is there already.
fs::path BackupFolder(const fs::path& dir, const std::string& stamp) {
  // Counting starts at 2 because the plain stamp is the first backup. If exists fails with an
  // error it returns false, which ends the loop; trouble with the path then comes up when
  // WriteBackup makes the folder.
  fs::path folder = dir / stamp;
  std::error_code ignored;
  for (int n = 2; fs::exists(folder, ignored); ++n) folder = dir / (stamp + "-" + std::to_string(n));
  return folder;
}

// Writes the blocks into a folder beside the final one and gives it its name only once every file
// is there, so that a backup that breaks off leaves nothing behind.
base::Status WriteBackup(const fs::path& folder, const std::vector<RecordBlock>& blocks,
                         std::vector<std::string>& names) {
  // The working folder has the same parent as the final one, so the rename stays within one
  // directory. For the stamp "20300101-090703" it is ".20300101-090703.partial".
  const fs::path partial = folder.parent_path() / ("." + folder.filename().string() + ".partial");
  std::error_code ec;
  // Clears what an interrupted run may have left under this name. Otherwise old files could end up
  // in the new backup.
  fs::remove_all(partial, ec);
  // Also makes the missing parents, among them the backup directory itself. It returns false
  // without an error when the folder already exists, which is why the message has two endings.
  if (!fs::create_directories(partial, ec))
    return base::Failure{"cannot make " + partial.string() + ": " + (ec ? ec.message() : "it is there")};
  for (const RecordBlock& block : blocks) {
    const std::string name = BackupName(block);
    if (base::Status written =
            controller::WriteFileAtomically(partial / name, controller::EncodeFileBlock(block.block));
        !written) {
      // The reason for the failure is kept in `written`, so the clean-up may overwrite ec.
      fs::remove_all(partial, ec);
      return written;
    }
    // Names are added in the order of the blocks, each after its file is written. On failure the
    // list may be partly filled, so the caller uses it only after success.
    names.push_back(name);
  }
  fs::rename(partial, folder, ec);
  if (ec) {
    fs::remove_all(partial, ec);
    return base::Failure{"cannot make " + folder.string() + ": " + ec.message()};
  }
  return {};
}

}  // namespace

// Works from the files alone and reads with for_controller false, so a ramp file can be shown
// under either model. It stops at the first bad file with status 2, after the files before it have
// been reported.
int Show(Context& context) {
  Report& report = context.report();
  std::vector<json::Value> shown;
  for (const std::string& file : context.invocation().args) {
    const base::Result<FileBlock> block = ReadBlockFile(file, context.model(), false);
    if (!block) {
      // Set on this path too, so that the JSON still carries the blocks shown before the bad file.
      report.Set("blocks", json::Array(shown));
      return report.Finish(2, block.error());
    }
    const std::vector<BlockField> fields = controller::FileBlockFields(*block);
    shown.push_back(json::Object()
                        .Add("file", json::String(file))
                        .Add("kind", json::String(KindName(block->kind)))
                        .Add("fields", FieldsJson(fields))
                        .Text());
    report.Line(file + " (" + std::string(KindName(block->kind)) + ")");
    for (const BlockField& field : fields) {
      std::string line = "  ";
      // Two blanks, the name padded to 24 and one more blank put the value in column 28, unless
      // the name is longer than 24.
      line += Padded(field.name, 24);
      line += ' ';
      line += field.value;
      if (!field.unit.empty()) (line += ' ') += field.unit;
      report.Line(line);
    }
  }
  report.Set("blocks", json::Array(shown));
  return report.Finish(0);
}

// The command table admits one or two arguments, so args[0] exists and anything but two means one.
// NeedsDevice makes the same distinction, and the two must stay in step.
int Diff(Context& context) {
  const std::vector<std::string>& args = context.invocation().args;
  return args.size() == 2 ? DiffFiles(context, args[0], args[1]) : DiffWithController(context, args[0]);
}

// Reads and checks every file before opening the line, so a bad third file ends with status 2 and
// nothing sent. Once sending has begun, the first failure ends the command with status 1; the
// blocks sent before it are not taken back, and later files are not sent.
int Send(Context& context) {
  Report& report = context.report();
  const bool verify = !context.invocation().no_verify;
  report.Set("verify", json::Bool(verify));
  const base::Result<std::vector<FileBlock>> blocks = ReadAll(context, true);
  if (!blocks) return report.Finish(2, blocks.error());
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  std::vector<json::Value> done;
  // Every return after the line is open goes through this, so the report lists the blocks handled
  // so far even when a later one fails.
  const auto finish = [&](int status, const std::string& failure = {}) {
    report.Set("blocks", json::Array(done));
    return report.Finish(status, failure);
  };
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    const std::string& file = context.invocation().args[i];
    const FileBlock& block = (*blocks)[i];
    // The record's name is made from the file's name, not from anything the controller holds.
    const RecordBlock sent =
        controller::BlockForSending(block, controller::FileNameForBlock(file, block.kind));
    json::Object entry;
    entry.Add("file", json::String(file)).Add("kind", json::String(KindName(block.kind)));
    if (base::Status sent_ok = controller::SendRecordBlock(context.model().address_char, sent); !sent_ok) {
      done.push_back(entry.Add("sent", json::Bool(false)).Text());
      return finish(1, file + ": " + sent_ok.error());
    }
    entry.Add("sent", json::Bool(true));
    if (!verify) {
      done.push_back(entry.Text());
      report.Line(file + ": sent");
      continue;
    }
    const auto differences = ReadBack(context, sent);
    // A read-back that fails leaves "sent" true and "verified" false without a "differences" key.
    // A block that came back changed has that key, so the two cases can be told apart.
    if (!differences) {
      done.push_back(entry.Add("verified", json::Bool(false)).Text());
      return finish(1, file + ": sent, but " + differences.error());
    }
    entry.Add("verified", json::Bool(differences->empty()))
        .Add("differences", DifferencesJson(*differences, "sent", "read_back"));
    // Added before the differences are judged, so that a mismatch reaches the JSON as well.
    done.push_back(entry.Text());
    if (!differences->empty()) {
      // Each difference gets a line of its own, while the failure message below names only the
      // first one.
      for (const FieldDifference& difference : *differences)
        report.Line(file + ": " + difference.name + " sent " + difference.first + ", read back " +
                    difference.second);
      return finish(1, file + ": the controller holds another block than the one sent (" +
                           differences->front().name + " sent " + differences->front().first +
                           ", read back " + differences->front().second + ")");
    }
    report.Line(file + ": sent and verified");
  }
  return finish(0);
}

// Works in three passes: check every target, receive every block, write every file. kinds[i],
// received[i] and args[i] belong together. A file of no usable kind gives status 2, anything later
// gives 1.
int Receive(Context& context) {
  Report& report = context.report();
  std::vector<BlockKind> kinds;
  for (const std::string& file : context.invocation().args) {
    const base::Result<BlockKind> kind = KindOfFile(file, context.model(), true);
    if (!kind) return report.Finish(2, kind.error());
    // Found before the exchange, so that the controller is not read for a file that cannot be kept.
    if (base::Status writable = controller::CanWriteFileAtomically(file); !writable)
      return report.Finish(1, writable.error());
    kinds.push_back(*kind);
  }
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  std::vector<controller::ReceivedBlock> received;
  for (const BlockKind kind : kinds) {
    auto block = controller::ReceiveRecordBlock(context.model().address_char, kind);
    // Returns before any file is written, so the blocks already received are dropped and the files
    // on disk stay as they were.
    if (!block) return report.Finish(1, block.error());
    received.push_back(std::move(*block));
  }
  std::vector<json::Value> files;
  for (std::size_t i = 0; i < received.size(); ++i) {
    const std::string& file = context.invocation().args[i];
    if (base::Status saved =
            controller::WriteFileAtomically(file, controller::EncodeFileBlock(received[i].block.block));
        !saved) {
      // Files written before the failing one stay in place, and the report names them.
      report.Set("files", json::Array(files));
      return report.Finish(1, saved.error());
    }
    files.push_back(json::Object()
                        .Add("file", json::String(file))
                        .Add("kind", json::String(KindName(kinds[i])))
                        .Add("name", json::String(received[i].block.name))
                        .Add("version", json::String(received[i].version))
                        .Text());
    report.Line(file + ": received " + std::string(KindName(kinds[i])) + " block " + received[i].block.name);
  }
  report.Set("files", json::Array(files));
  return report.Finish(0);
}

// The directory is checked before the line is opened, and the blocks are all received before
// anything is made on disk. Every failure here gives status 1.
int Backup(Context& context) {
  Report& report = context.report();
  const fs::path dir = context.invocation().args[0];
  // A missing folder is made once every block has come, as mkdir -p would make it.
  std::error_code ec;
  const bool missing = !fs::exists(dir, ec);
  if (!missing && !fs::is_directory(dir, ec))
    return report.Finish(1, controller::QuotedFileName(dir) + " is no folder");
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  std::vector<RecordBlock> blocks;
  std::string version;
  for (const BlockKind kind : protocol::kAllBlockKinds) {
    // A model without a ramp block is not asked for one, so its backup is complete without that
    // file.
    if (kind == BlockKind::Ramp && !context.model().has_ramp_block) continue;
    auto block = controller::ReceiveRecordBlock(context.model().address_char, kind);
    if (!block) return report.Finish(1, block.error() + "; no backup made");
    // Overwritten on each pass, so the report carries the version that came with the last block.
    version = block->version;
    blocks.push_back(std::move(block->block));
  }
  // The time is taken after the exchange, so the stamp tells when the last block had come, not
  // when the command began.
  const fs::path folder = BackupFolder(dir, TimeStamp(context.LocalTime()));
  std::vector<std::string> names;
  if (base::Status written = WriteBackup(folder, blocks, names); !written) {
    // The directory can have been made by WriteBackup only if it was missing before. One that was
    // already there is kept even when it is empty.
    if (missing) fs::remove(dir, ec);  // only when it is still empty
    return report.Finish(1, written.error() + "; no backup made");
  }
  report.Set("dir", json::String(folder.string()));
  report.Set("files", json::Strings(names));
  report.Set("version", json::String(version));
  for (const std::string& name : names) report.Line((folder / name).string());
  return report.Finish(0);
}

}  // namespace qtctl
