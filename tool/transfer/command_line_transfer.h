#pragma once
// Transfers from the command line (--send=FILE, --receive=FILE): programming many controllers with
// the same parameter file without the full-screen editors. The same exchange as the editors' F5 and
// F4, no screen; the outcome is one line in the chosen language.
#include <filesystem>
#include <iosfwd>

namespace tool {

// Sends the block in the parameter file `file` (its kind by the extension, in any letter case), or
// receives the block of the file's kind and writes it there as that parameter file, replacing the
// file only once the new one is complete. The transfer's message goes to `out` in UTF-8; a file that
// cannot be read, written or is of no kind of this build, and a line that is lost, is told on `err`.
// 0 on success, 1 otherwise.
int RunCommandLineTransfer(bool send, const std::filesystem::path& file, std::ostream& out,
                           std::ostream& err);

// The same on standard output and standard error.
int RunCommandLineTransfer(bool send, const std::filesystem::path& file);

}  // namespace tool
