#pragma once
// The kinds of the program's one message box: each kind fixes the caption and the buttons.
// Showing the box (and the optional beep) is the window layer's job; this is the table it
// follows. No icon is shown.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace pvo::model {

/// The button pressed, as the message box returns it.
enum class MsgResult : int { OK = 1, Cancel = 2, Yes = 6, No = 7 };

struct MsgBoxKind {
  std::string_view caption;
  std::array<MsgResult, 3> buttonStore;  // first buttonCount entries are used, left to right
  int buttonCount;
  /// What closing the box with its close box or Escape returns: Cancel when the box has a
  /// Cancel button, OK for a box with only OK. A Yes/No box has no Cancel button and cannot be
  /// dismissed without an answer (closeAllowed false).
  MsgResult closeResult;
  bool closeAllowed;

  std::span<const MsgResult> buttons() const {
    return std::span<const MsgResult>(buttonStore.data(), static_cast<std::size_t>(buttonCount));
  }
};

/// Message box kinds 0..7.
inline constexpr std::array<MsgBoxKind, 8> kMsgBoxKinds = {{
    {"Error", {MsgResult::OK}, 1, MsgResult::OK, true},                           // 0
    {"Information", {MsgResult::OK}, 1, MsgResult::OK, true},                     // 1
    {"Warning", {MsgResult::OK, MsgResult::Cancel}, 2, MsgResult::Cancel, true},  // 2
    {"Error", {MsgResult::Yes, MsgResult::No}, 2, MsgResult::No, false},          // 3
    {"Parameter Input Error", {MsgResult::OK}, 1, MsgResult::OK, true},           // 4
    {"Save File Confirmation",
     {MsgResult::Yes, MsgResult::No, MsgResult::Cancel},
     3,  // 5
     MsgResult::Cancel,
     true},
    {"Save File Confirmation",
     {MsgResult::OK, MsgResult::Cancel},
     2,
     MsgResult::Cancel,  // 6
     true},
    {"Import Data Confirmation",
     {MsgResult::Yes, MsgResult::No},
     2,
     MsgResult::No,  // 7
     false},
}};

/// The kind's row; kinds outside 0..7 are never used and fall back to kind 0.
constexpr const MsgBoxKind& msgBoxKind(int kind) {
  return kMsgBoxKinds[(kind >= 0 && kind < 8) ? static_cast<std::size_t>(kind) : 0];
}

/// Button label as shown ("OK", "Cancel", "Yes", "No").
constexpr std::string_view msgButtonLabel(MsgResult button) {
  switch (button) {
    case MsgResult::OK:
      return "OK";
    case MsgResult::Cancel:
      return "Cancel";
    case MsgResult::Yes:
      return "Yes";
    case MsgResult::No:
      return "No";
  }
  return "";
}

}  // namespace pvo::model
