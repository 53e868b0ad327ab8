/*
 * Fetches the recorded curve from the controller, keeps it as files, computes the move's figures
 * and holds them against an optional set of limits. Fetch first reads the limits and prepares the
 * directory, and only then opens the line for FetchCurve, which brings back the raw frame and the
 * record together. The data files are written before the figures are computed and the picture is
 * drawn. The exit status is 1 for a failed step, 2 for limits that cannot be read and 3 for a
 * broken limit.
 */
#include "qtctl/fetch_command.h"

#include <optional>
#include <string>
#include <vector>

#include "controller/curve_exchange.h"
#include "controller/curve_record.h"
#include "controller/curve_recording.h"
#include "controller/figure_limits.h"
#include "controller/figures_text.h"
#include "controller/move_figures.h"
#include "plotkit/axis_titles.h"
#include "plotkit/curve_picture.h"
#include "protocol/control.h"
#include "serial/uart.h"

namespace qtctl {
namespace {

// An exit status of its own, so that a script can tell a move outside its limits from a failed
// fetch (1) or a refused limits file (2).
constexpr int kLimitBroken = 3;

// An echoed address gives an empty string; the callers ask only after a failure.
std::string HandshakeFailure(controller::HandshakeResult result, std::string_view doing) {
  switch (result) {
    case controller::HandshakeResult::Echoed:
      return {};
    case controller::HandshakeResult::TimeOut:
      return std::string(doing) + ": time-out: the controller did not echo its address";
    case controller::HandshakeResult::NoResponse:
      return std::string(doing) + ": no response: the controller answered its address with other bytes";
  }
  return std::string(doing) + ": failed";
}

std::string LetterFailure(controller::LetterResult result, std::string_view doing) {
  switch (result) {
    case controller::LetterResult::Answered:
      return {};
    // The two handshake failures inside a letter exchange are worded by HandshakeFailure, so they
    // read the same as those of a handshake made alone.
    case controller::LetterResult::HandshakeTimeOut:
      return HandshakeFailure(controller::HandshakeResult::TimeOut, doing);
    case controller::LetterResult::HandshakeNoResponse:
      return HandshakeFailure(controller::HandshakeResult::NoResponse, doing);
    case controller::LetterResult::WrongLetter:
      return std::string(doing) + ": wrong sign or time-out";
  }
  return std::string(doing) + ": failed";
}

// Every failure of the line names why the line is lost rather than the step that met it.
std::string Why(std::string text) {
  const std::string& lost = serial::UartLineLost();
  return lost.empty() ? text : "fetching the curve: " + lost;
}

// Both halves of one transfer, since Keep needs the record and the frame together.
struct Fetched {
  std::unique_ptr<controller::CurveRecord> record;
  std::vector<std::uint8_t> frame;
};

// Link start, handshake, curve request, the frame, link end.
base::Result<Fetched> FetchCurve(Context& context) {
  const char address = context.model().address_char;
  serial::UartFlush();
  // The steps have to succeed in this order; a failure returns at once, and no link end is sent
  // after it.
  if (const auto started = controller::LetterExchange(address, protocol::LETTER_LINK_START);
      started != controller::LetterResult::Answered)
    return base::Failure{Why(LetterFailure(started, "link start"))};
  if (const auto shaken = controller::AddressHandshake(address);
      shaken != controller::HandshakeResult::Echoed)
    return base::Failure{Why(HandshakeFailure(shaken, "curve request"))};
  if (!controller::RequestCurveFrame()) return base::Failure{Why("curve request: wrong sign or time-out")};
  Fetched fetched{controller::MakeCurveRecord(0), {}};
  auto frame = controller::ReceiveCurveFrame(*fetched.record, context.model().lag_formula, [] {});
  if (!frame) return base::Failure{Why("curve request: time-out: the frame broke off")};
  fetched.frame = std::move(*frame);
  // The curve counts as fetched only once the link end is answered too; without that the frame is
  // dropped and nothing is kept.
  if (const auto ended = controller::LetterExchange(address, protocol::LETTER_LINK_END);
      ended != controller::LetterResult::Answered)
    return base::Failure{Why(LetterFailure(ended, "link end"))};
  return fetched;
}

// A broken limit that comes without a value is listed with null.
json::Value BrokenJson(const std::vector<controller::BrokenLimit>& broken) {
  std::vector<json::Value> items;
  for (const controller::BrokenLimit& limit : broken)
    items.push_back(json::Object()
                        .Add("limit", json::String(controller::LimitText(limit.limit)))
                        .Add("figure", json::String(controller::kFigureInfo[limit.limit.figure].name))
                        .Add("value", limit.value ? controller::FigureNumber(limit.limit.figure, *limit.value)
                                                  : json::Null())
                        .Text());
  return json::Array(items);
}

// The recorder's export picture of the model: the commanded position beside the actual one on the
// controller that has ramp parameters, the titles in English as qtctl speaks it.
base::Status WritePicture(Context& context, const controller::CurveRecord& record,
                          const std::filesystem::path& file) {
  // As the folder's other files, a picture already there is never overwritten.
  std::error_code ec;
  // symlink_status does not follow links, so a link that points to nothing also counts as a file
  // already there.
  if (std::filesystem::exists(std::filesystem::symlink_status(file, ec)))
    return base::Failure{"cannot write " + file.string() + ": a file of that name is already there"};
  const plotkit::CurvePictureStyle style{
      plotkit::PlotStyleFor(context.model().has_ramp_block, plotkit::AxisTitlesFor('e'))};
  return plotkit::WriteCurvePicture(record, file, style, context.fonts());
}

}  // namespace

int Fetch(Context& context) {
  Report& report = context.report();
  const std::filesystem::path dir = context.invocation().args[0];
  // The same window goes to the keeper and to ComputeMoveFigures, so both work from one setting.
  const double window = context.invocation().window.value_or(controller::DEFAULT_FIGURES_WINDOW);
  std::vector<controller::FigureLimit> limits;
  if (context.invocation().limits) {
    auto read = controller::ReadLimitsFile(*context.invocation().limits);
    if (!read) return report.Finish(2, read.error());
    limits = std::move(*read);
  }
  // Done before the line is opened: a directory that cannot be prepared ends the command before
  // any curve is transferred.
  if (base::Status prepared = controller::CurveRecordDir::Prepare(dir); !prepared)
    return report.Finish(1, prepared.error());
  if (base::Status line = context.OpenLine(); !line) return report.Finish(1, line.error());
  const base::Result<Fetched> fetched = FetchCurve(context);
  if (!fetched) return report.Finish(1, fetched.error());
  const controller::CurveRecord& record = *fetched->record;

  const controller::CurveRecordDir keeper(
      dir, [&] { return context.LocalTime(); }, window);
  const controller::CurveRecordDir::Kept kept = keeper.Keep(record, fetched->frame);
  // kept.name has no extension; the endings are added below, for the data files and the picture
  // alike.
  if (!kept.saved)
    return report.Finish(
        1, "cannot keep the curve as " + (dir / kept.name).string() + ": " + kept.saved.error());
  const controller::MoveFigures figures = controller::ComputeMoveFigures(record, window);
  const std::vector<controller::BrokenLimit> broken = controller::CheckLimits(figures, limits);

  std::vector<std::string> files;
  for (const char* extension : {".frame", ".json", ".csv"})
    files.push_back((dir / (kept.name + extension)).string());
  // The data are kept whatever becomes of the picture: a script can still read them.
  const std::filesystem::path picture = dir / (kept.name + ".png");
  // The result is judged only at the end, after the figures and limits have been reported; the
  // picture joins the file list only when it was drawn.
  const base::Status drawn = WritePicture(context, record, picture);
  if (drawn) files.push_back(picture.string());
  report.Set("files", json::Strings(files));
  report.Set("sample_count", json::Number(record.sample_count));
  report.Set("peak_speed", json::Number(record.peak_speed));
  report.Set("peak_lag", controller::FigureNumber(controller::FIGURE_PEAK_LAG, record.peak_lag));
  report.Set("figures", controller::FiguresJson(figures));
  // Present only with a limits file: an empty array means that no limit was broken, a missing
  // entry that none was given.
  if (context.invocation().limits) report.Set("broken_limits", BrokenJson(broken));

  for (const std::string& file : files) report.Line(file);
  report.Line("samples " + std::to_string(record.sample_count) + ", peak speed " +
              std::to_string(record.peak_speed) + " rpm, peak lag " +
              controller::FigureNumber(controller::FIGURE_PEAK_LAG, record.peak_lag));
  report.Line(controller::FiguresText(figures));
  for (const controller::BrokenLimit& limit : broken)
    report.Line(
        "limit broken: " + controller::LimitText(limit.limit) + ", the move has " +
        (limit.value ? controller::FigureNumber(limit.limit.figure, *limit.value) : std::string("none")));
  // A failed picture comes before broken limits: with both, the exit status is 1, and the broken
  // limits are still in the report.
  if (!drawn) return report.Finish(1, drawn.error());
  // Two broken out of five read "2 of 5 limits broken", followed by the first of them; front()
  // needs the list not to be empty.
  if (!broken.empty())
    return report.Finish(kLimitBroken,
                         std::to_string(broken.size()) + " of " + std::to_string(limits.size()) +
                             " limits broken (first: " + controller::LimitText(broken.front().limit) + ")");
  return report.Finish(0);
}

}  // namespace qtctl
