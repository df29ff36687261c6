// The print dialog on a fake frame: what it offers and prints comes only through the frame's
// services (the state, the child windows, the file name), so a dialog built without a frame
// window works from a state alone.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTemporaryDir>
#include <string>

#include "core/params/param_file.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/standard_file.h"
#include "gui/print/print_dialog.h"
#include "gui/widgets/frame_services.h"
#include "support/cli_runner.h"

namespace pvo::gui::testing {
namespace {

using pvo::testing::shellOutput;

/// A frame without windows: a state read from the standard test file, a file name, and a count
/// of the times a dialog handed the front back to the active child window.
class FakeFrame : public FrameServices {
 public:
  model::ProgramState& state() override { return state_; }
  QString currentFile() const override { return QStringLiteral("fake-design.PVO"); }
  TGForm* childWindow(int) const override { return nullptr; }
  void raiseActiveChild() override { ++raised; }
  int commandTopic() const override { return 0; }

  model::ProgramState state_;
  int raised = 0;
};

class PrintDialogOnAFakeFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    const std::string file = (dir.path() + QStringLiteral("/design.PVO")).toStdString();
    writeStandardFile(file);
    frame.state_.ProgramDir = std::string(PVORVANO_BIN_DIR) + "/";
    params::ReadParamFile(frame.state_, file);
    previous = TPrintDlg::setPrinterChooser([this](QPrinter& printer) {
      printer.setOutputFormat(QPrinter::PdfFormat);
      printer.setOutputFileName(pdf());
      return true;
    });
  }
  void TearDown() override { TPrintDlg::setPrinterChooser(previous); }
  QString pdf() const { return dir.path() + QStringLiteral("/out.pdf"); }

  QTemporaryDir dir;
  FakeFrame frame;
  QPrinter printer;
  TPrintDlg::PrinterChooser previous;
};

TEST_F(PrintDialogOnAFakeFrame, OffersWhatTheStateAndTheMissingWindowsAllow) {
  TPrintDlg dialog(frame, printer);
  dialog.FormActivate();
  // No input windows: neither parameter list; no results yet; no plot window.
  EXPECT_FALSE(dialog.SysPar->isEnabled());
  EXPECT_FALSE(dialog.SysPar->isChecked());
  EXPECT_FALSE(dialog.EconPar->isEnabled());
  EXPECT_FALSE(dialog.Solution->isEnabled());
  EXPECT_FALSE(dialog.MonthBox->isEnabled());
  EXPECT_TRUE(dialog.PlotBox->isHidden());
  EXPECT_TRUE(dialog.WeatherBox->isEnabled());

  // Valid results without a results window: the monthly table is the one proposed.
  frame.state_.ResultsValid = true;
  dialog.FormActivate();
  EXPECT_TRUE(dialog.Solution->isEnabled());
  EXPECT_TRUE(dialog.Solution->isChecked());
  EXPECT_FALSE(dialog.HourlyBox->isChecked());
}

TEST_F(PrintDialogOnAFakeFrame, PrintsTheFramesFileNameAndHandsTheFrontBack) {
  if (shellOutput("command -v pdftotext").empty()) GTEST_SKIP() << "poppler-utils missing";
  TPrintDlg dialog(frame, printer);
  whenModal(&dialog, [&dialog] {
    dialog.WeatherBox->setChecked(true);
    dialog.OKBtn->click();
  });
  dialog.exec();
  const std::string text =
      shellOutput("pdftotext -layout '" + pdf().toStdString() + "' - 2>/dev/null");
  EXPECT_NE(text.find("fake-design.PVO"), std::string::npos) << text;
  ASSERT_FALSE(frame.state_.LocationName.empty());
  EXPECT_NE(text.find(frame.state_.LocationName), std::string::npos) << text;
  EXPECT_EQ(frame.raised, 1);
}

}  // namespace
}  // namespace pvo::gui::testing
