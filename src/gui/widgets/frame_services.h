#pragma once
// What the frame window offers the windows and dialogs it creates. A feature window gets this
// interface at construction and reaches the frame only through it, so that it never depends on
// the frame's own class (and its tests hand it a small fake instead of a whole frame).

#include <QString>

#include "core/model/state.h"

namespace pvo::gui {

class TGForm;

/// Numbers of the frame's child windows (each window's tag).
enum ChildWindowNumber : int {
  kSystemInputWindow = 1,
  kEconomicsInputWindow = 2,
  kResultsWindow = 3,
  kEconomicResultsWindow = 4,
  kPlotWindow = 6,
};

class FrameServices {
 public:
  virtual ~FrameServices() = default;

  /// The program state: the design, its results and its plots.
  virtual model::ProgramState& state() = 0;
  /// The current parameter file ("" when there is none).
  virtual QString currentFile() const = 0;
  /// Child window `number` (a ChildWindowNumber); null while it is not built.
  virtual TGForm* childWindow(int number) const = 0;
  /// Brings the child window activated last to the front again (after a dialog closed).
  virtual void raiseActiveChild() = 0;
  /// The help topic of the menu command running now (0: none): a dialog without a topic of
  /// its own shows its command's.
  virtual int commandTopic() const = 0;

 protected:
  FrameServices() = default;
  FrameServices(const FrameServices&) = default;
  FrameServices& operator=(const FrameServices&) = default;
};

}  // namespace pvo::gui
