#pragma once
// The rules of the load editor: a tab strip with the "Chg. All" profile (tab 0) and the twelve
// months (tabs 1..12), each showing the 24 hourly loads of an average day in W.
//
// A value typed on the "Chg. All" tab goes to every month at once; OK on that tab makes every
// month equal to the "Chg. All" profile; Cancel restores the table as it was at activation.
// The load is saved in the parameter file, so a change of it sets Modified (the save question
// at exit protects it) and clears ResultsValid.

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/input/load_file.h"
#include "core/model/state.h"

namespace pvo::input {

/// Tab index of the "Chg. All" profile.
inline constexpr int kChangeAllTab = 0;

/// The text an hour field shows: FormatAuto((Auto, 4), Load[tab][hour]).
std::string loadFieldText(const model::TLoad& load, int tab, int hour);

/// The 24 hours of tab `tab` as a column of a table shows them (the measured-load preview): in
/// fixed notation with one number of decimals for the whole column, the decimals that give its
/// largest load four significant digits (none from 1000 W up, at most three), the decimal point
/// the one FormatAuto writes. Element 0 is hour 1.
std::array<std::string, 24> loadColumnTexts(const model::TLoad& load, int tab);

/// Stores a value typed for hour `hour` (1..24) of tab `tab`: Load[tab][hour], and on the
/// "Chg. All" tab also that hour of every month.
void setLoadValue(model::TLoad& load, int tab, int hour, double valueW);

/// What committing an hour field did.
enum class LoadFieldCommit {
  Unchanged,  // the text is what the field showed on entry: nothing happened
  Invalid,    // not a number: beep, select the text and keep the focus; nothing stored
  Stored,     // the value is in the table
};

/// An hour field losing the focus with `text`, having shown `holdText` when it got the focus.
/// A changed text clears ResultsValid (the caller hides the results windows) whether or not it
/// is a number; a number (optional leading blanks, sign, digits, point, exponent, nothing after;
/// read by ParseLocaleNumber, so the locale's comma that the field shows is a point too) is
/// stored with setLoadValue, and sets Modified when it changed the table.
LoadFieldCommit commitLoadField(model::ProgramState& state, int tab, int hour,
                                std::string_view text, std::string_view holdText);

/// State of the editor at activation, for Cancel.
struct LoadEditorBackup {
  model::TLoad load{};
  model::ParamBlock params;  // an imported series also stores its "% standard deviation of
                             // load" there
  bool modified = false;
};
LoadEditorBackup backupLoadEditor(const model::ProgramState& state);
/// Cancel: the table, the parameters (and Modified) as they were at activation. The editor is
/// modal: nothing but the editor changes them meanwhile.
void cancelLoadEditor(model::ProgramState& state, const LoadEditorBackup& backup);

/// OK: on the "Chg. All" tab all 25 elements of Load[0] are copied into every month (index 0
/// included); on a month tab nothing more happens.
/// Sets Modified when that changed the table.
void acceptLoadEditor(model::ProgramState& state, int tab);

/// The Open Load File command once a file is chosen: reads it into the load (readLoadFile);
/// when the table changed, Modified is set and ResultsValid cleared. Throws pvo::FileError,
/// leaving everything unchanged, when the file cannot be opened.
LoadReadResult openLoadFile(model::ProgramState& state, const std::filesystem::path& path);

}  // namespace pvo::input
