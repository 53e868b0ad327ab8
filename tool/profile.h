#pragma once
// What differs between the QTAM and QTEM builds of the programming tool: plain compile-time data.
#include <string_view>

namespace tool {

enum class Model { Qtam, Qtem };

struct BuildProfile {
  Model model;
  std::string_view program_name;     // usage text and title
  std::string_view title_program;    // title bar, column 57
  std::string_view title_version;    // title bar, column 68
  std::string_view usage_line2;      // second usage line, ends in "\n"
  char address_char;                 // opens every exchange with the controller
  int model_code;                    // which key-help lines the editors show
  int serial_timeout_tenths;         // set at start-up
  bool has_ramp_block;               // ramp editor, ".RPM" files, 6 menu entries
  std::string_view model_text;       // "QTAM" / "QTEM" in labels
};

inline constexpr BuildProfile kQtamProfile{
    Model::Qtam, "QTAM2", "   QTAM2 ", " V 4.0  ", "QTAM-Programmiersoftware V4.0 \n", 'c', 2, 20, true, "QTAM"};

inline constexpr BuildProfile kQtemProfile{
    Model::Qtem, "QTEM2", "   QTEM2  ", " V 4.0 ", "QTEM-Programmiersoftware V4.0  \n", 'd', 3, 10, false, "QTEM"};

}  // namespace tool
