// The fatal-error report: the kit cannot go on, says where and why, and ends the program.
#include <array>
#include <cstdio>
#include <string>

#include "base/cp437.h"
#include "base/program_end.h"
#include "textkit/input.h"
#include "textkit/message.h"
#include "textkit/window.h"
#include "textkit/window_state.h"

namespace textkit {

namespace {

constexpr std::array<std::string_view, 11> kCauses = {
    CP437("Speicherplatz konnte nicht allokiert werden."),
    CP437("Zeiger zeigt nicht mehr auf Struktur."),
    CP437("Initialisiertes Menü ist in der Höhe zu groß."),
    CP437("Menüoption ist zu lang."),
    CP437("Anzahl der Hilfstexte ist nicht identisch mit Anzahl Optionen."),
    CP437("Der erforderliche Zeiger war nicht mehr da."),
    CP437("Es konnte kein Index zugeordnet werden."),
    CP437("Zum angegebenen Index existiert keine Funktion"),
    CP437("Verkettete Liste MKBs zerstört"),
    CP437("Doppelte FensterID"),
    CP437("Menüzeile kann keine weiteren Titel mehr aufnehmen"),
};

constexpr std::uint8_t kSeparator = 0xC4;  // '─'
constexpr int kReportRow = 20;

// An index outside the table has no cause text rather than one read from beyond it.
std::string_view CauseText(int nummer) {
  if (nummer < 0 || nummer >= static_cast<int>(kCauses.size())) return {};
  return kCauses[static_cast<std::size_t>(nummer)];
}

int Length(std::string_view text) { return static_cast<int>(text.size()); }

// While the report runs, a failing activation gives up instead of reporting again.
class FatalReportRunning {
 public:
  FatalReportRunning() { Wins().fatal_report_running = true; }
  ~FatalReportRunning() { Wins().fatal_report_running = false; }
  FatalReportRunning(const FatalReportRunning&) = delete;
  FatalReportRunning& operator=(const FatalReportRunning&) = delete;
};

[[noreturn]] void ReportOnConsole(std::string_view cause, std::string_view funktion, std::string_view datei,
                                  int zeile) {
  VioClear(' ', 0x07);
  VioSetCursor(0, 0);
  const std::string cause_text = base::Cp437ToUtf8(cause);
  std::printf("Schwerer Laufzeitfehler Ziegel-Toolbox. ");
  std::printf("Programm wurde abgebrochen.\n");
  std::printf("Fehlerart: %s\n", cause_text.c_str());
  std::printf("Funktion: %.*s\nDatei: %.*s\nZeile: %d", Length(funktion), funktion.data(), Length(datei),
              datei.data(), zeile);
  std::fflush(stdout);
  throw base::ProgramExit{1};
}

void WriteReport(std::string_view cause, std::string_view funktion, std::string_view datei, int zeile) {
  ViewFillRectAttr(0, 0, 66, 1, 0x0F);
  ViewFillRectChar(0, 1, 66, 1, kSeparator);
  ViewPutString(20, 0, "Kachel-Toolbox Laufzeitfehler");
  std::string file(datei);
  StrLower(file.data());
  WinCursorPos(0, 2);
  WinPrintf("  Position des Fehlers:\n");
  WinPrintf("    Funktion: %.*s in Datei: %s, Zeile: %d\n\n", Length(funktion), funktion.data(), file.c_str(), zeile);
  WinPrintf("  Ursache des Fehlers:\n    %.*s\n\n", Length(cause), cause.data());
  WinPrintf("%s", CP437("  Die Ausführung des Programms wurde beendet.").data());
}

}  // namespace

void LaufzeitFehler(int nummer, std::string_view funktion, std::string_view datei, int zeile) {
  const std::string_view cause = CauseText(nummer);
  FatalReportRunning running;
  Fenster* report = WinNeu(3, 6, 68, 12);
  if (report == nullptr) ReportOnConsole(cause, funktion, datei, zeile);
  const std::uint16_t colour = FarbSchemaWord(7);
  WinFarben(report, 0, colour, colour);
  WinSchatten(report);
  // A report that cannot be shown would write into another window: use the console then. Nothing
  // is taken off the screen after a report; the kit session frees its window.
  if (!WinAktivieren(report)) ReportOnConsole(cause, funktion, datei, zeile);
  WriteReport(cause, funktion, datei, zeile);
  VioSetCursor(0, kReportRow);
  if (VioGetMode() == platform::kMonochromeMode)
    VioSetCursorShape(12, 13);
  else
    VioSetCursorShape(6, 7);
  throw base::ProgramExit{1};
}

}  // namespace textkit
