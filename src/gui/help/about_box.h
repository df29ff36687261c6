#pragma once
// The About box: program title, purpose, version and the maker's web address.

#include <QDialog>

#include "core/model/version.h"

class QLabel;

namespace pvo::gui {

/// The program's version text, shown as "Version " + kVersionText.
using model::kVersionText;
/// The maker's web address shown in the About box (a setting).
inline constexpr const char* kMakerWebAddress = "https://pvorvano.example.org";

class TAboutBox : public QDialog {
  Q_OBJECT

 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  QLabel* versionLabel() const { return Version; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  QLabel* Version;
};

}  // namespace pvo::gui
