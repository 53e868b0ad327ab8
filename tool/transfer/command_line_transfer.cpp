#include "tool/transfer/command_line_transfer.h"

#include <iostream>
#include <optional>
#include <string>

#include "base/cp437.h"
#include "controller/block_exchange.h"
#include "protocol/ramp_math.h"
#include "serial/uart.h"
#include "tool/config.h"
#include "tool/files/working_copy_files.h"
#include "tool/parameter_blocks.h"
#include "tool/transfer/block_transfer_texts.h"

namespace tool {
namespace {

using protocol::BlockKind;

void Complain(std::ostream& err, const std::string& text) {
  err << Tool().profile->program_name << ": " << text << '\n' << std::flush;
}

// The kind the file's extension names, if this build has blocks of it.
std::optional<BlockKind> KindToTransfer(const std::filesystem::path& file, std::ostream& err) {
  const bool has_ramp = Tool().profile->has_ramp_block;
  const std::optional<BlockKind> kind = controller::KindOfFileName(file.filename().string());
  if (!kind) {
    Complain(err, controller::QuotedFileName(file) + " is no parameter file: its extension must be " +
                      (has_ramp ? ".RPM, .SPM or .TBM" : ".SPM or .TBM"));
    return std::nullopt;
  }
  if (*kind == BlockKind::Ramp && !has_ramp) {
    Complain(err, controller::QuotedFileName(file) + ": this build has no ramp parameters, so no .RPM files");
    return std::nullopt;
  }
  return kind;
}

// Prints the transfer's message; 0 when it worked. A line that broke the transfer is a fault of the
// machine, not the controller's answer, so it is told with the other faults.
int Report(controller::TransferResult result, controller::TransferDirection direction, std::ostream& out,
           std::ostream& err) {
  if (result == controller::TransferResult::LineLost) {
    Complain(err, serial::UartLineLost());
    return 1;
  }
  out << base::Cp437ToUtf8(TransferMessage(result, direction)) << '\n' << std::flush;
  return result == controller::TransferResult::Ok ? 0 : 1;
}

// Loads the file into the working copy as the editors' load dialog does, but only a whole file;
// false (told) when it cannot be read or is not taken.
bool LoadForSending(BlockKind kind, const std::filesystem::path& file, std::ostream& err) {
  if (const auto refusal = LoadParameterFile(kind, file, FileLength::MustBeWhole)) {
    Complain(err, refusal->reason);
    return false;
  }
  // Files do not hold the gain; the ramp editor computes it the same way after a load.
  if (kind == BlockKind::Ramp) Blocks().kv_factor = protocol::kv_factor(Blocks().ramp);
  return true;
}

int Send(BlockKind kind, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  if (!LoadForSending(kind, file, err)) return 1;
  const std::string record = EncodeRecord(kind);
  return Report(controller::ExchangeSend(Tool().profile->address_char, kind, record),
                controller::TransferDirection::Send, out, err);
}

int Receive(BlockKind kind, const std::filesystem::path& file, std::ostream& out, std::ostream& err) {
  // Found before the exchange, so that the controller is not read for a file that cannot be kept.
  if (const base::Status writable = controller::CanWriteFileAtomically(file); !writable) {
    Complain(err, writable.error());
    return 1;
  }
  controller::ReceivedReply reply;
  const controller::TransferResult result =
      controller::ExchangeReceive(Tool().profile->address_char, kind, reply);
  if (Report(result, controller::TransferDirection::Receive, out, err) != 0) return 1;
  // The exchange has checked that the record decodes.
  DecodeRecord(kind, reply.record);
  device_version() = reply.version;
  if (const base::Status saved = controller::WriteFileAtomically(file, EncodeParameterFile(kind)); !saved) {
    Complain(err, saved.error());
    return 1;
  }
  return 0;
}

}  // namespace

int RunCommandLineTransfer(bool send, const std::filesystem::path& file, std::ostream& out,
                           std::ostream& err) {
  const std::optional<BlockKind> kind = KindToTransfer(file, err);
  if (!kind) return 1;
  return send ? Send(*kind, file, out, err) : Receive(*kind, file, out, err);
}

int RunCommandLineTransfer(bool send, const std::filesystem::path& file) {
  return RunCommandLineTransfer(send, file, std::cout, std::cerr);
}

}  // namespace tool
