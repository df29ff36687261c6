// The frame of an installed program: the data comes from <prefix>/share/pvorvano beside the
// executable's bin folder and what the program writes goes to the user's data folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "gui/app/gui_fixture.h"

namespace pvo::gui::testing {
namespace {

/// Every file under `root` with its size and time, to compare before and after.
QStringList listing(const QString& root) {
  QStringList entries;
  QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QFileInfo info(it.next());
    entries << QStringLiteral("%1 %2 %3")
                   .arg(info.filePath())
                   .arg(info.size())
                   .arg(info.lastModified().toMSecsSinceEpoch());
  }
  entries.sort();
  return entries;
}

class InstalledLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tmp.isValid());
    oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", (tmp.path() + QStringLiteral("/home-data")).toLocal8Bit());
    userDir = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QLatin1Char('/');
    ASSERT_TRUE(userDir.startsWith(tmp.path())) << userDir.toStdString();
    ASSERT_TRUE(QDir().mkpath(tmp.path() + QStringLiteral("/prefix/bin")));
    ASSERT_TRUE(QDir().mkpath(share));
    writeStandardFile((share + QStringLiteral("Defaults.PVO")).toStdString());
  }
  void TearDown() override {
    if (oldDataHome.isNull())
      qunsetenv("XDG_DATA_HOME");
    else
      qputenv("XDG_DATA_HOME", oldDataHome);
  }

  QTemporaryDir tmp;
  QByteArray oldDataHome;
  const QString bin = tmp.path() + QStringLiteral("/prefix/bin");
  const QString share = tmp.path() + QStringLiteral("/prefix/share/pvorvano/");
  QString userDir;
  MsgBoxRecorder boxes;
};

TEST_F(InstalledLayoutTest, ReadsTheShareFolderAndWritesTheRecentListToTheUserFolder) {
  const QStringList before = listing(tmp.path() + QStringLiteral("/prefix"));
  {
    TORVANOApp frame(bin);
    EXPECT_EQ(QString::fromStdString(frame.state().ProgramDir), share);
    EXPECT_EQ(QString::fromStdString(frame.state().UserDir), userDir);
    frame.StartUp({});
    EXPECT_EQ(frame.FileName, share + QStringLiteral("Defaults.PVO"));
    ASSERT_NE(frame.inputForm(1), nullptr);
    frame.RecordFileName(QStringLiteral("/somewhere/design.PVO"));
    frame.show();
    frame.close();
    QApplication::processEvents();
  }
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(listing(tmp.path() + QStringLiteral("/prefix")), before)
      << "the program wrote into its install folder";
  const QString list = userDir + QStringLiteral("PVORVANO.FNL");
  ASSERT_TRUE(QFileInfo::exists(list)) << "no recent-file list in the user folder";

  // The next run finds the list there.
  TORVANOApp again(bin);
  EXPECT_EQ(again.FileNameList, params::FileNameList{"/somewhere/design.PVO"});
}

// File > Save on the default file of an installed program: the shipped file cannot be written,
// so the user's default file goes to the user folder and the next start-up reads that one.
TEST_F(InstalledLayoutTest, SavingTheDefaultFileWritesTheUserCopyThatTheNextStartReads) {
  const QStringList before = listing(tmp.path() + QStringLiteral("/prefix"));
  const QString userDefaults = userDir + QStringLiteral("Defaults.PVO");
  {
    TORVANOApp frame(bin);
    frame.StartUp({});
    ASSERT_EQ(frame.FileName, share + QStringLiteral("Defaults.PVO"));
    frame.state().Load[7][13] = 4321;
    boxes.answers = {1};  // "Save the current parameters in the default file?" Yes
    EXPECT_TRUE(frame.SaveCurrentFile());
    EXPECT_EQ(frame.FileName, userDefaults);
    EXPECT_EQ(frame.DefaultFileName, userDefaults);
  }
  EXPECT_EQ(listing(tmp.path() + QStringLiteral("/prefix")), before)
      << "the program wrote into its install folder";
  ASSERT_TRUE(QFileInfo::exists(userDefaults));

  TORVANOApp again(bin);
  again.StartUp({});
  EXPECT_EQ(again.FileName, userDefaults);
  EXPECT_EQ(again.state().Load[7][13], 4321);
}

TEST_F(InstalledLayoutTest, DefaultsBesideTheProgramKeepEverythingThere) {
  writeStandardFile((bin + QStringLiteral("/Defaults.PVO")).toStdString());
  TORVANOApp frame(bin);
  EXPECT_EQ(QString::fromStdString(frame.state().ProgramDir), bin + QLatin1Char('/'));
  EXPECT_TRUE(frame.state().UserDir.empty());
}

}  // namespace
}  // namespace pvo::gui::testing
