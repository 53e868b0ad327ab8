/*
 * Holds the recorder's texts and soft-key layouts as constant tables, one complete set for German
 * and one for English. Entries are found by position alone, so both versions of a table must keep
 * the same order; an entry left off the end still compiles and leaves an empty text there. Each
 * set is gathered in a RecorderTexts of five pointers, and one file-wide pointer, current, names
 * the set in use. LanguageSelect moves that pointer and RecorderText reads through it, so a change
 * of language copies no text.
 */
#include "recorder/texts.h"

#include "base/cp437.h"

namespace recorder {

namespace {

// --- soft keys: plot areas, curve keys, bottom bar, zoom bar ----------------------------------

// The English curve keys are one unit higher than the German ones; the automatic key keeps 14.
template <std::int16_t KeyHeight>
constexpr Button Key(std::string_view label, std::int16_t x, std::int16_t y, std::uint8_t hotkey) {
  return {kButtonUp, 0, x, y, 80, KeyHeight, label, hotkey};
}

// The areas start 100 units apart and are 97 high, so the first ends at 20 + 97 = 117, three units
// above the next. Their right edge, 5 + 420 = 425, stays clear of the curve keys at 443.
constexpr Button Plot(std::string_view label, std::int16_t y) {
  return {kButtonUp, 0, 5, y, 420, 97, label, 0};
}

// ZOOM and GANZE K. stand on the same places as TIPPEN RE and AUTOMATIK, so the two bars cannot be
// shown together. The hotkey number belongs to the label: counted from 1, 7 falls on the P of
// RAMPENPAR here and 4 on the P of STEPPING in the English table.
constexpr SoftKeyTable kSoftKeysGerman{{
    Plot(CP437("WINKELPOS"), 20),
    Plot(CP437("DREHZAHL"), 120),
    Plot(CP437("SCHLEPP"), 220),
    Key<14>(CP437("F1=KURVE1"), 443, 43, 2),
    Key<14>(CP437("F2=KURVE2"), 538, 43, 2),
    Key<14>(CP437("F3=KURVE1"), 443, 86, 2),
    Key<14>(CP437("F4=KURVE2"), 538, 86, 2),
    Key<14>(CP437("F5=K1,K2"), 490, 111, 2),
    Key<14>(CP437("F6=POS."), 490, 154, 0),
    Key<14>(CP437("F7=DREHZ."), 443, 179, 2),
    Key<14>(CP437("F8=SCHLPP"), 538, 179, 2),
    Key<14>(CP437("RAMPENPAR"), 60, 328, 7),
    Key<14>(CP437("RESET"), 155, 328, 3),
    Key<14>(CP437("TIPPEN LI"), 250, 328, 8),
    Key<14>(CP437("TIPPEN RE"), 345, 328, 8),
    Key<14>(CP437("AUTOMATIK"), 440, 328, 1),
    Key<14>(CP437("ENDE"), 535, 328, 1),
    Key<14>(CP437("ZOOM"), 345, 328, 2),
    Key<14>(CP437("GANZE K."), 440, 328, 1),
}};

// Positions match the German table entry for entry. The bottom bar ends at 328 + 15 = 343, inside
// the 350 units of height.
constexpr SoftKeyTable kSoftKeysEnglish{{
    Plot(CP437("POSITION"), 20),
    Plot(CP437("SPEED"), 120),
    Plot(CP437("LAG DIST."), 220),
    Key<15>(CP437("F1=CURVE1"), 443, 43, 2),
    Key<15>(CP437("F2=CURVE2"), 538, 43, 2),
    Key<15>(CP437("F3=CURVE1"), 443, 86, 2),
    Key<15>(CP437("F4=CURVE2"), 538, 86, 2),
    Key<15>(CP437("F5=C1,C2"), 490, 111, 2),
    Key<15>(CP437("F6=POS."), 490, 154, 2),
    Key<15>(CP437("F7=SPEED"), 443, 179, 2),
    Key<15>(CP437("F8=LAG D."), 538, 179, 2),
    Key<15>(CP437("STEPPING"), 60, 328, 4),
    Key<15>(CP437("RESET"), 155, 328, 3),
    Key<15>(CP437("JOG LEFT"), 250, 328, 5),
    Key<15>(CP437("JOG RIGHT"), 345, 328, 5),
    Key<14>(CP437("AUTOMATIC"), 440, 328, 1),
    Key<15>(CP437("END"), 535, 328, 1),
    Key<15>(CP437("ZOOM"), 345, 328, 2),
    Key<15>(CP437("ALL"), 440, 328, 1),
}};

// --- main texts -----------------------------------------------------------------------------

constexpr MainTexts kMainGerman{
    CP437("EINLESEN"),
    CP437("ANZEIGEN"),
    CP437("VERGRÖSSERN"),
    CP437("              K1   K2"),
    CP437("Max.-Drehz."),
    CP437("Soll-Drehz."),
    CP437("Schleppabs."),
    CP437("kv-Faktor  "),
    CP437("Nicht genug Speicher"),
    CP437("für zwei Kurven"),
    CP437("Nur eine Kurve möglich"),
    CP437("PECH"),
    CP437("KEIN SPEICHER MEHR VORHANDEN !!!!"),
    CP437("PROGRAMM ENDE"),
    CP437("Sind Sie sicher ?"),
    CP437("JA"),
    CP437("NEIN"),
};

// Blanks bring several texts to the length of their German counterparts: ZOOM with its seven
// blanks has 11 characters, like VERGRÖSSERN. The four legend labels are 11 long in both
// languages.
constexpr MainTexts kMainEnglish{
    CP437("RECEIVE"),
    CP437("  SHOW  "),
    CP437("   ZOOM    "),
    CP437("              C1   C2"),
    CP437("Max.-Speed "),
    CP437("Ref.-Speed "),
    CP437("Lag Dist.  "),
    CP437("kv-Value   "),
    CP437("Not enough memory   "),
    CP437("for two curves "),
    CP437("Only one curve posible"),
    CP437(" OK "),
    CP437("!!!!!! NOT ENOUGH MEMORY !!!!!!!"),
    CP437("PROGRAM  END "),
    CP437("Are you sure ?"),
    CP437("YES"),
    CP437("NO"),
};

// --- automatic run --------------------------------------------------------------------------

constexpr AutomaticTexts kAutomaticGerman{
    CP437("Übertragungsfehler !"), CP437("Abbruch Automatik-Betrieb"),       CP437("OK"),
    CP437("Pause zwischen den"),   CP437("Positioniervorgängen (in sec) :"), CP437("Fehlpositionierung !"),
};

// Indexes run row by row: 3 and 4 are the two halves of the pause prompt, 5 is the positioning
// error.
constexpr AutomaticTexts kAutomaticEnglish{
    CP437("Transmission Error !"), CP437("Automatic-funktion stopped"), CP437("OK"),
    CP437("Time between "),        CP437("positionings (in sec) :"),    CP437("Positioning Error"),
};

// --- ramp-parameter dialog ------------------------------------------------------------------

constexpr RampDialogTexts kRampDialogGerman{CP437("RAMPENPARAMETER ÄNDERN:"), CP437("Max.-Drehzahl "),
                                            CP437("Soll-Drehzahl"), CP437("Schleppabstand"),
                                            CP437("kv-Faktor")};

// The rows follow the order of MAIN_LEGEND_MAX_SPEED to MAIN_LEGEND_KV.
constexpr RampDialogTexts kRampDialogEnglish{CP437("CHANGE STEPPING-PARAMETERS"), CP437("Maximum-Speed"),
                                             CP437("Ref. -  Speed"), CP437("Lag Distance "),
                                             CP437("kv-value ")};

constexpr RecorderTexts kGerman{&plotkit::kAxisTitlesGerman, &kSoftKeysGerman, &kMainGerman,
                                &kAutomaticGerman, &kRampDialogGerman};
constexpr RecorderTexts kEnglish{&plotkit::kAxisTitlesEnglish, &kSoftKeysEnglish, &kMainEnglish,
                                 &kAutomaticEnglish, &kRampDialogEnglish};

// Starts on a valid set and is never null, so RecorderText works before any LanguageSelect.
const RecorderTexts* current = &kGerman;

}  // namespace

// The test is case-sensitive: 'E' gives German. A reference taken from RecorderText earlier keeps
// showing the old language.
void LanguageSelect(char language) { current = language == 'e' ? &kEnglish : &kGerman; }

// The tables are static, so the reference stays valid until the program ends.
const RecorderTexts& RecorderText() { return *current; }

}  // namespace recorder
