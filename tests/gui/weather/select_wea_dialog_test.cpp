// The location dialogs driven through their lists, sort buttons and OK / Cancel.
#include "gui/weather/select_wea_dialog.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <fstream>

#include "core/weather/weather_file.h"
#include "gui/app/dialog_test_support.h"
#include "support/temp_dir.h"

namespace pvo::gui {
namespace {

using namespace pvo::gui::testing;

model::DataRec place(const std::string& name, double latitude) {
  model::DataRec rec;
  rec.setName(name);
  rec.Latitude = model::Real48::fromDouble(latitude);
  return rec;
}

QStringList texts(const QListWidget* list) {
  QStringList out;
  for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
  return out;
}

class LocationDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    weather::createWeatherFile(
        folder.path() / "EAST.WEA",
        {place("PORTVILLE XY", 41), place("ALBANY NY", 42.5), place("BRIDGETON AB", 39.5)});
    weather::createWeatherFile(folder.path() / "WEST.WEA",
                               {place("SEASIDE OR", 46), place("DUNES NV", 36)});
    state.ProgramDir = folder.path().string() + "/";
    state.WType[1] = 1;
    state.Units = model::UnitSystemType::Eng;
    state.WDFile = "EAST.WEA";
    state.CurrentCityNo = 1;
    state.LocationName = "PORTVILLE XY";
    state.CurrentDataRec = place("PORTVILLE XY", 41);
    QObject::connect(&dialog, &TSelectWEADialog::locationChanged, [this] { ++changed; });
  }

  pvo::testing::TempDir folder{"pvo-gui-wea"};
  model::ProgramState state;
  TSelectWEADialog dialog{state};
  int changed = 0;
};

TEST_F(LocationDialog, ActivationShowsFilesAndTheCurrentLocation) {
  dialog.show();
  EXPECT_EQ(dialog.windowTitle(), "Select Weather Data");
  EXPECT_EQ(texts(dialog.fileList()), (QStringList{"EAST.WEA", "WEST.WEA"}));
  EXPECT_EQ(dialog.fileList()->currentRow(), 0);
  EXPECT_EQ(texts(dialog.locationList()),
            (QStringList{"ALBANY NY", "BRIDGETON AB", "PORTVILLE XY"}));
  EXPECT_EQ(dialog.locationList()->currentRow(), 2);
  EXPECT_EQ(dialog.locationList()->item(1)->data(Qt::UserRole).toInt(), 3);
  EXPECT_TRUE(dialog.cityButton()->isChecked());
  dialog.cancelButton()->click();
}

TEST_F(LocationDialog, ByCityInAnotherFileWithOk) {
  dialog.show();
  dialog.fileList()->setCurrentRow(1);
  EXPECT_EQ(texts(dialog.locationList()), (QStringList{"DUNES NV", "SEASIDE OR"}));
  dialog.locationList()->setCurrentRow(1);
  dialog.okButton()->click();
  EXPECT_FALSE(dialog.isVisible());
  EXPECT_EQ(changed, 1);
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  EXPECT_EQ(state.CurrentCityNo, 1);
  EXPECT_EQ(state.LocationName, "SEASIDE OR");
  EXPECT_EQ(state.CurrentDataRec.Latitude.toDouble(), 46);
}

TEST_F(LocationDialog, ByStateWithOk) {
  dialog.show();
  dialog.stateButton()->click();
  EXPECT_EQ(texts(dialog.locationList()),
            (QStringList{"AB BRIDGETON ", "NY ALBANY ", "XY PORTVILLE "}));
  EXPECT_EQ(dialog.locationList()->currentRow(), -1) << "the current name is not in this form";
  // OK with nothing selected changes nothing and keeps the dialog open.
  {
    MessageRecorder recorder;
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(state.LocationName, "PORTVILLE XY");
  }
  dialog.locationList()->setCurrentRow(1);
  dialog.okButton()->click();
  EXPECT_EQ(state.CurrentCityNo, 2);
  EXPECT_EQ(state.LocationName, "NY ALBANY ");
  EXPECT_EQ(state.CurrentDataRec.Latitude.toDouble(), 42.5);

  // Reopened, "State" is still checked and the reordered name is highlighted.
  dialog.show();
  EXPECT_TRUE(dialog.stateButton()->isChecked());
  EXPECT_EQ(dialog.locationList()->currentRow(), 1);
  dialog.cancelButton()->click();
}

TEST_F(LocationDialog, CancelRestoresFileAndLocationNumber) {
  const model::DataRec before = state.CurrentDataRec;
  whenModal(&dialog, [this] {
    dialog.fileList()->setCurrentRow(1);
    dialog.locationList()->setCurrentRow(0);
    EXPECT_EQ(state.WDFile, "WEST.WEA");
    dialog.cancelButton()->click();
  });
  EXPECT_EQ(dialog.exec(), QDialog::Rejected);
  EXPECT_EQ(changed, 0);
  EXPECT_EQ(state.WDFile, "EAST.WEA");
  EXPECT_EQ(state.CurrentCityNo, 1);
  EXPECT_EQ(state.LocationName, "PORTVILLE XY");
  EXPECT_EQ(state.CurrentDataRec, before);

  // Escape is Cancel too.
  whenModal(&dialog, [this] {
    dialog.fileList()->setCurrentRow(1);
    dialog.reject();
  });
  dialog.exec();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
}

TEST_F(LocationDialog, MissingCurrentFileFallsBackToTheFirstUntilCancel) {
  state.WDFile = "OLD.WEA";
  dialog.show();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
  EXPECT_EQ(dialog.fileList()->currentRow(), 0);
  dialog.cancelButton()->click();
  EXPECT_EQ(state.WDFile, "OLD.WEA");
}

TEST_F(LocationDialog, UnreadableWeatherFileIsReported) {
  std::ofstream(folder.path() / "BAD.WEA", std::ios::binary) << std::string(100, 'x');
  MessageRecorder recorder;
  dialog.show();
  dialog.fileList()->setCurrentRow(0);  // BAD.WEA sorts first; EAST.WEA was selected
  ASSERT_EQ(recorder.messages.size(), 1u);
  EXPECT_EQ(recorder.messages[0].caption, "Error");
  EXPECT_TRUE(recorder.messages[0].text.contains("BAD.WEA"));
  EXPECT_EQ(dialog.locationList()->count(), 0);
  dialog.cancelButton()->click();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
}

TEST_F(LocationDialog, WeatherFileDialog) {
  TSelectWEAFileDlg files(state);
  whenModal(&files, [&] {
    EXPECT_EQ(files.windowTitle(), "Select the Weather File");
    EXPECT_EQ(texts(files.fileList()), (QStringList{"EAST.WEA", "WEST.WEA"}));
    EXPECT_EQ(files.fileList()->currentRow(), 0);
    files.fileList()->setCurrentRow(1);
    files.okButton()->click();
  });
  EXPECT_EQ(files.exec(), QDialog::Accepted);
  EXPECT_EQ(state.WDFile, "WEST.WEA");

  state.CurrentCityNo = 2;
  whenModal(&files, [&] {
    files.fileList()->setCurrentRow(0);
    state.CurrentCityNo = 7;  // as the weather editor's add-new mode would
    files.cancelButton()->click();
  });
  EXPECT_EQ(files.exec(), QDialog::Rejected);
  EXPECT_EQ(state.WDFile, "WEST.WEA");
  EXPECT_EQ(state.CurrentCityNo, 2);
}

TEST_F(LocationDialog, WeatherFileDialogWithoutFiles) {
  std::filesystem::remove(folder.path() / "EAST.WEA");
  std::filesystem::remove(folder.path() / "WEST.WEA");
  TSelectWEAFileDlg files(state);
  files.show();
  EXPECT_EQ(files.fileList()->count(), 0);
  MessageRecorder boxes;
  files.okButton()->click();
  EXPECT_TRUE(files.isVisible()) << "nothing to choose: OK does nothing";
  // ... but says so: a beep alone shows nothing on a machine without sound.
  ASSERT_EQ(boxes.messages.size(), 1u);
  EXPECT_EQ(boxes.messages[0].text.toStdString(), "There is no weather file to choose.");
  files.cancelButton()->click();
  EXPECT_EQ(state.WDFile, "EAST.WEA");
}

}  // namespace
}  // namespace pvo::gui
