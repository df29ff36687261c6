// The plot window in the running frame: new plots and their tabs, moving, resizing and dragging
// with real mouse events, the dialogs a double or right click asks for, the Windows > Plots
// rule, plots travelling through a saved file, and Copy Window.

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QShortcut>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <map>

#include "core/plot/new_plot.h"
#include "gui/app/dialog_test_support.h"
#include "gui/app/gui_fixture.h"
#include "gui/plot/mod_plot_dialog.h"
#include "gui/plot/picture_size_dialog.h"
#include "gui/plot/plot_form.h"
#include "gui/plot/tab_info_dialog.h"
#include "render/plot_picture.h"
#include "support/cli_runner.h"

namespace pvo::gui::testing {
namespace {

plot::PlotInfoRec sampleCurve(int plotNo, const std::string& yName) {
  plot::PlotInfoRec c;
  c.XYData[plot::kX] = {10, 20, 30, 40, 50};
  c.XYData[plot::kY] = {0.1 * plotNo, 0.3, 0.5, 0.6, 0.65};
  c.XYDataSize = 6 * 8;
  c.MinV = {10, 0};
  c.MaxV = {50, 1};
  c.MajorTicks = {4, 5};
  c.AxisName = {"Array area m^2", yName};
  c.PlotNo = static_cast<std::int16_t>(plotNo);
  c.Form = {model::DecForm{model::DecStyle::FixedDecimal, 0},
            model::DecForm{model::DecStyle::FixedDecimal, 2}};
  c.LineNo = 1;
  c.SymbolNo = static_cast<std::int16_t>(plotNo);
  c.ColorNo = static_cast<std::int16_t>(plotNo);
  return c;
}

/// Two curves on one Y axis: texts X title (1), Y title (2), legend entries (3, 4).
std::vector<plot::PlotInfoRec> twoCurves() {
  return {sampleCurve(1, "Solar fraction"), sampleCurve(2, "Efficiency")};
}

QPoint centre(const plot::Rect& r) {
  return {(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

plot::Rect shifted(plot::Rect r, int dx, int dy) {
  return {r.Left + dx, r.Top + dy, r.Right + dx, r.Bottom + dy};
}

class PlotWindowTest : public FrameTest {
 protected:
  TPlotForm* plots() { return frame->plotForm(); }
  PlotView* view() { return plots()->view(); }
  plot::TPlotWInfo& shown() { return *plots()->MPtr(); }
  /// Draws the view now, as the window system would when the window shows.
  void paint() { (void)view()->grab(); }
  void addPlot() {
    frame->AddPlot(plot::kParametricPlot, twoCurves());
    QApplication::processEvents();
    paint();
  }
  void drag(QPoint from, QPoint to) {
    QTest::mousePress(view(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view(), (from + to) / 2);
    QTest::mouseMove(view(), to);
    QTest::mouseRelease(view(), Qt::LeftButton, {}, to);
  }
  bool plotsItemEnabled() {
    emit frame->Windows1->aboutToShow();
    return frame->Plots1->isEnabled();
  }
};

TEST_F(PlotWindowTest, NewPlotsGetTheirTabAndShowTheWindow) {
  ASSERT_NE(plots(), nullptr);
  EXPECT_EQ(plots()->tag(), 6);
  EXPECT_EQ(plots()->windowTitle(), QStringLiteral("Plot Window"));
  EXPECT_TRUE(plots()->isHidden());
  EXPECT_FALSE(plotsItemEnabled());

  addPlot();
  EXPECT_FALSE(plots()->isHidden());
  EXPECT_EQ(frame->mdiArea()->activeSubWindow(), plots());
  ASSERT_EQ(plots()->PlotTabControl->count(), 1);
  EXPECT_EQ(plots()->PlotTabControl->tabText(0), QStringLiteral("Plot 1"));
  EXPECT_TRUE(plots()->PlotTabControl->font().bold());
  // Pins the tab row squeezed to no height when its first tab came while the window was hidden.
  EXPECT_EQ(plots()->PlotTabControl->height(), plots()->PlotTabControl->sizeHint().height());
  EXPECT_EQ(plots()->scrollArea()->mapTo(plots()->widget(), QPoint(0, 0)).y(),
            plots()->PlotTabControl->height());
  EXPECT_EQ(state().PlotList.size(), 1u);
  EXPECT_TRUE(state().Modified);
  EXPECT_TRUE(plotsItemEnabled());

  addPlot();
  ASSERT_EQ(plots()->PlotTabControl->count(), 2);
  EXPECT_EQ(plots()->PlotTabControl->tabText(1), QStringLiteral("Plot 2"));
  EXPECT_EQ(plots()->PlotTabControl->currentIndex(), 1);
  EXPECT_EQ(plots()->MPtr(), &state().PlotList[1]);

  // Closing only hides it; Windows > Plots brings it back.
  plots()->close();
  EXPECT_TRUE(plots()->isHidden());
  frame->Plots1->trigger();
  EXPECT_FALSE(plots()->isHidden());
  EXPECT_EQ(plots()->PlotTabControl->count(), 2);
}

TEST_F(PlotWindowTest, LegendEntriesAreMeasuredInTheWindowFont) {
  addPlot();
  const plot::PlotTextRec& first = shown().PlotText[2];
  const plot::PlotTextRec& second = shown().PlotText[3];
  // The entries are laid out with the 12 px measure; the drawing then sizes each box to its
  // own 14 px text, so the layout shows in the anchors, not in the drawn boxes.
  EXPECT_GT(TPlotForm::LegendTextWidth("Solar fraction"), TPlotForm::LegendTextWidth("Solar"));
  EXPECT_EQ(first.theRect.Left, shown().PlotClipRect.Left + 25);
  EXPECT_EQ(second.theRect.Left,
            first.theRect.Left + TPlotForm::LegendTextWidth(first.theText) + 25);
}

TEST_F(PlotWindowTest, DraggingATextMovesItsBoxOnly) {
  addPlot();
  const plot::TPlotWInfo before = shown();
  const QPoint at = centre(before.PlotText[2].theRect);
  drag(at, at + QPoint(40, 60));
  EXPECT_EQ(shown().PlotText[2].theRect.Left, before.PlotText[2].theRect.Left + 40);
  EXPECT_EQ(shown().PlotText[2].theRect.Top, before.PlotText[2].theRect.Top + 60);
  EXPECT_EQ(shown().PlotText[3].theRect, before.PlotText[3].theRect);
  EXPECT_EQ(shown().PlotClipRect, before.PlotClipRect);
  EXPECT_FALSE(plots()->plotModel().MoveText);
}

TEST_F(PlotWindowTest, DraggingThePlotMovesItWithItsTexts) {
  addPlot();
  const plot::TPlotWInfo before = shown();
  drag({300, 200}, {330, 180});
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{130, 30, 630, 380}));
  EXPECT_EQ(shown().H0, 130);
  EXPECT_EQ(shown().V0, 380);
  EXPECT_EQ(shown().PlotText[3].theRect, shifted(before.PlotText[3].theRect, 30, -20));
  paint();
  EXPECT_EQ(shown().ReSizeRect, (plot::Rect{620, 370, 640, 390}));
}

TEST_F(PlotWindowTest, DraggingTheGripResizes) {
  addPlot();
  QTest::mousePress(view(), Qt::LeftButton, {}, {600, 400});
  EXPECT_EQ(view()->cursor().shape(), Qt::SizeFDiagCursor);
  QTest::mouseMove(view(), {350, 300});
  QTest::mouseRelease(view(), Qt::LeftButton, {}, {350, 300});
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{100, 50, 350, 300}));
  EXPECT_EQ(shown().HMax, 350);
  EXPECT_EQ(shown().V0, 300);
  // A 500 x 350 plot became 250 x 250: the first legend entry keeps its relative place.
  EXPECT_EQ(shown().PlotText[2].theRect.Left, 100 + (250 * 25) / 500);
}

TEST_F(PlotWindowTest, RubberBandFollowsTheMouseAndLeavesNoTrace) {
  addPlot();
  const QImage clean = view()->grab().toImage();
  QTest::mousePress(view(), Qt::LeftButton, {}, {300, 200});
  QTest::mouseMove(view(), {340, 240});
  const QImage during = view()->grab().toImage();
  // The outline of the moved plot: its top edge at y = 90 between x = 140 and 640.
  int changed = 0;
  for (int x = 150; x < 630; ++x) changed += during.pixelColor(x, 90) != clean.pixelColor(x, 90);
  EXPECT_GT(changed, 100);
  QTest::mouseMove(view(), {300, 200});
  QTest::mouseRelease(view(), Qt::LeftButton, {}, {300, 200});
  EXPECT_EQ(view()->grab().toImage(), clean);
}

TEST_F(PlotWindowTest, DoubleAndRightClicksAskForTheirDialog) {
  addPlot();
  QSignalSpy plotDialog(plots(), &TPlotForm::plotDialogRequested);
  QSignalSpy textDialog(plots(), &TPlotForm::textDialogRequested);
  // Each dialog opens modally; it is cancelled as soon as it shows, and its class recorded.
  QStringList opened;
  auto cancelNextDialog = [&opened] {
    QTimer::singleShot(0, [&opened] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      opened << QString::fromLatin1(dialog->metaObject()->className());
      dialog->close();
    });
  };
  QWindow* window = frame->windowHandle();
  ASSERT_NE(window, nullptr);
  // A double click as the window system delivers it: press, release, press, double click,
  // release.
  const QPoint inPlot = view()->mapTo(frame.get(), QPoint(300, 200));
  cancelNextDialog();
  QTest::mouseDClick(window, Qt::LeftButton, {}, inPlot);
  EXPECT_EQ(plotDialog.count(), 1);
  EXPECT_EQ(textDialog.count(), 0);
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{100, 50, 600, 400}));
  // The next press is an ordinary one again: the double click did not swallow it.
  drag({300, 200}, {310, 200});
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{110, 50, 610, 400}));

  const QPoint legend = centre(shown().PlotText[3].theRect);
  cancelNextDialog();
  QTest::mouseClick(view(), Qt::RightButton, {}, legend);
  ASSERT_EQ(textDialog.count(), 1);
  EXPECT_EQ(textDialog.at(0).at(0).toInt(), 4);
  EXPECT_EQ(plotDialog.count(), 1);
  EXPECT_EQ(opened, (QStringList{"pvo::gui::TModPlot", "pvo::gui::TTextDlg"}));
}

// Regression: a plain click in the plot, and OK in "Modify Plot" with nothing changed, set
// Modified; only a real change does.
TEST_F(PlotWindowTest, ClicksAndDialogsThatChangeNothingLeaveTheFileUnmodified) {
  addPlot();
  state().Modified = false;
  QTest::mouseClick(view(), Qt::LeftButton, {}, {300, 200});  // in the plot
  QTest::mouseClick(view(), Qt::LeftButton, {}, {604, 397});  // on the grip, off its centre
  EXPECT_FALSE(state().Modified);
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{100, 50, 600, 400}));

  // OK as soon as "Modify Plot" runs its loop (the double click's first press may let events
  // through before the dialog opens).
  QString answered;
  QTimer poll;
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll.stop();
    answered = QString::fromLatin1(dialog->metaObject()->className());
    if (auto* modify = qobject_cast<TModPlot*>(dialog))
      QTest::mouseClick(modify->okButton(), Qt::LeftButton);
    else
      dialog->reject();
  });
  poll.start(5);
  QTest::qWait(QApplication::doubleClickInterval() + 100);  // not a double click with the above
  QTest::mouseDClick(view(), Qt::LeftButton, {}, {300, 200});
  poll.stop();
  EXPECT_EQ(answered, QStringLiteral("pvo::gui::TModPlot"));
  EXPECT_FALSE(state().Modified);
  // A plain click on a text selects it and moves nothing.
  QTest::qWait(QApplication::doubleClickInterval() + 100);
  QTest::mouseClick(view(), Qt::LeftButton, {}, centre(shown().PlotText[3].theRect));
  EXPECT_FALSE(state().Modified);
  QTest::qWait(QApplication::doubleClickInterval() + 100);

  drag({300, 200}, {310, 200});
  EXPECT_TRUE(state().Modified);
}

// Regression: deleting a plot and making a new one gave two tabs named "Plot 4".
TEST_F(PlotWindowTest, NewPlotNamesAreUnique) {
  for (int k = 0; k < 4; ++k) addPlot();
  plots()->DisposePlot(1);
  addPlot();
  QStringList tabs;
  for (int i = 0; i < plots()->PlotTabControl->count(); ++i)
    tabs << plots()->PlotTabControl->tabText(i);
  EXPECT_EQ(tabs, (QStringList{"Plot 1", "Plot 3", "Plot 4", "Plot 5"}));
}

TEST_F(PlotWindowTest, DeletingEveryCurveInModifyPlotRemovesThePlot) {
  addPlot();
  ASSERT_EQ(shown().Curves.size(), 2u);
  state().Modified = false;
  // Double click on the plot area opens "Modify Plot"; its Delete removes the selected curve.
  auto deleteSelectedCurve = [&] {
    QTimer::singleShot(0, [] {
      QWidget* dialog = QApplication::activeModalWidget();
      ASSERT_NE(dialog, nullptr);
      for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text().remove('&') == QStringLiteral("Delete")) button->click();
      }
    });
    QTest::mouseDClick(view(), Qt::LeftButton, {}, {300, 200});
  };
  deleteSelectedCurve();
  ASSERT_EQ(state().PlotList.size(), 1u);
  EXPECT_EQ(shown().Curves.size(), 1u);
  EXPECT_TRUE(state().Modified);
  deleteSelectedCurve();
  EXPECT_TRUE(state().PlotList.empty());
  EXPECT_EQ(plots()->PlotTabControl->count(), 0);
  EXPECT_TRUE(plots()->isHidden());
}

TEST_F(PlotWindowTest, TabDialogRenamesAndDeletes) {
  addPlot();
  addPlot();
  addPlot();
  QTabBar* tabs = plots()->PlotTabControl;
  QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
  EXPECT_EQ(plots()->MPtr(), &state().PlotList[0]);

  // A right press on a tab selects it and opens its dialog; `answer` works the dialog.
  QString caption, field;
  auto rightPressTab = [&](int tab, const std::function<void(TTabInfoDlg*)>& answer) {
    QTimer::singleShot(0, [&caption, &field, answer] {
      auto* dialog = qobject_cast<TTabInfoDlg*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      caption = dialog->windowTitle();
      field = dialog->titleEdit()->text();
      answer(dialog);
    });
    QTest::mousePress(tabs, Qt::RightButton, {}, tabs->tabRect(tab).center());
    QTest::mouseRelease(tabs, Qt::RightButton, {}, tabs->tabRect(tab).center());
  };

  rightPressTab(1, [](TTabInfoDlg* d) {
    d->titleEdit()->setText(QStringLiteral("Études"));
    d->okButton()->click();
  });
  EXPECT_EQ(caption, QStringLiteral("Information for Plot 2"));
  EXPECT_EQ(field, QStringLiteral("Plot 2"));
  EXPECT_EQ(tabs->currentIndex(), 1);
  EXPECT_EQ(plots()->MPtr(), &state().PlotList[1]);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Études"));
  EXPECT_EQ(state().PlotList[1].Title, "\xC9tudes");  // stored in Windows-1252

  rightPressTab(2, [](TTabInfoDlg* d) {
    d->titleEdit()->setText(QStringLiteral("ignored"));
    d->cancelButton()->click();
  });
  EXPECT_EQ(tabs->tabText(2), QStringLiteral("Plot 3"));
  EXPECT_EQ(tabs->currentIndex(), 2);

  rightPressTab(0, [](TTabInfoDlg* d) {
    d->titleEdit()->clear();
    d->okButton()->click();
  });
  EXPECT_EQ(tabs->tabText(0), QString());
  EXPECT_EQ(state().PlotList[0].Title, "");

  // Deleting tab 2 of 3 shows the first plot.
  rightPressTab(1, [](TTabInfoDlg* d) { d->deleteButton()->click(); });
  ASSERT_EQ(tabs->count(), 2);
  EXPECT_EQ(tabs->currentIndex(), 0);
  EXPECT_EQ(tabs->tabText(1), QStringLiteral("Plot 3"));
  EXPECT_EQ(plots()->MPtr(), &state().PlotList[0]);
  EXPECT_FALSE(plots()->isHidden());

  // Deleting the last plot hides the window.
  rightPressTab(1, [](TTabInfoDlg* d) { d->deleteButton()->click(); });
  rightPressTab(0, [](TTabInfoDlg* d) { d->deleteButton()->click(); });
  EXPECT_TRUE(plots()->isHidden());
  EXPECT_EQ(tabs->count(), 0);
  EXPECT_TRUE(state().PlotList.empty());
  EXPECT_FALSE(plotsItemEnabled());
}

TEST_F(PlotWindowTest, PlotsTravelThroughTheFile) {
  addPlot();
  drag({300, 200}, {330, 180});
  frame->AddPlot(plot::kMonthlyPlot, {sampleCurve(1, "Solar kWh")});
  QApplication::processEvents();
  const std::vector<plot::TPlotWInfo> saved = state().PlotList;
  const QString path = dir.path() + QStringLiteral("/plots.PVO");
  files.answers = {path};
  frame->SaveAs1Click();
  ASSERT_TRUE(boxes.requests.empty());

  // A file without plots empties and hides the window.
  files.answers = {frame->DefaultFileName};
  frame->Open1Click();
  EXPECT_TRUE(state().PlotList.empty());
  EXPECT_TRUE(plots()->isHidden());
  EXPECT_EQ(plots()->PlotTabControl->count(), 0);

  files.answers = {path};
  frame->Open1Click();
  ASSERT_TRUE(boxes.requests.empty());
  ASSERT_EQ(plots()->PlotTabControl->count(), 2);
  EXPECT_EQ(plots()->PlotTabControl->tabText(0), QStringLiteral("Plot 1"));
  EXPECT_EQ(plots()->PlotTabControl->tabText(1), QStringLiteral("Plot 2"));
  EXPECT_EQ(plots()->PlotTabControl->currentIndex(), 0);
  EXPECT_FALSE(plots()->isHidden());
  QApplication::processEvents();
  EXPECT_GT(plots()->PlotTabControl->height(), 0);
  EXPECT_TRUE(plotsItemEnabled());
  ASSERT_EQ(state().PlotList.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(state().PlotList[i].PlotClipRect, saved[i].PlotClipRect);
    EXPECT_EQ(state().PlotList[i].Curves, saved[i].Curves);
    EXPECT_EQ(state().PlotList[i].PlotText, saved[i].PlotText);
  }
  EXPECT_EQ(state().PlotList[0].PlotClipRect, (plot::Rect{130, 30, 630, 380}));
  // The restored plot answers the mouse at its restored place.
  drag({200, 100}, {190, 100});
  EXPECT_EQ(shown().PlotClipRect, (plot::Rect{120, 30, 620, 380}));
}

TEST_F(PlotWindowTest, DamagedPlotBlockOpensTheFileWithANotice) {
  addPlot();
  const QString path = dir.path() + QStringLiteral("/cut.PVO");
  files.answers = {path};
  frame->SaveAs1Click();
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.resize(file.size() - 100));
  file.close();

  files.answers = {path};
  frame->Open1Click();
  EXPECT_TRUE(boxes.requests.empty());
  EXPECT_EQ(frame->FileName, path);
  EXPECT_TRUE(state().PlotList.empty());
  EXPECT_TRUE(plots()->isHidden());
  EXPECT_TRUE(frame->statusBar()->currentMessage().contains(QStringLiteral("cut.PVO")));

  // The next file that reads whole clears the notice.
  files.answers = {frame->DefaultFileName};
  frame->Open1Click();
  EXPECT_TRUE(frame->statusBar()->currentMessage().isEmpty());
}

TEST_F(PlotWindowTest, CopyWindowPutsTheClientAreaOnTheClipboard) {
  addPlot();
  QGuiApplication::clipboard()->clear();
  frame->CopyWindow1Click();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), render::WholePlotSize(shown()));
  // The frame of the plot is black at its top-left corner.
  EXPECT_EQ(copied.pixelColor(100, 50), QColor(Qt::black));

  // Scrolled: the copy is still drawn from the plot's origin.
  plots()->pointsButton()->setChecked(false);
  plots()->setWindowSize(QSize(300, 250));
  QApplication::processEvents();
  paint();
  QApplication::processEvents();
  QScrollBar* bar = plots()->scrollArea()->horizontalScrollBar();
  ASSERT_GT(bar->maximum(), 0);
  bar->setValue(bar->maximum());
  QGuiApplication::clipboard()->clear();
  frame->CopyWindow1Click();
  const QImage scrolled = QGuiApplication::clipboard()->image();
  ASSERT_FALSE(scrolled.isNull());
  EXPECT_EQ(scrolled, plots()->clientImage());
  EXPECT_EQ(scrolled.pixelColor(100, 50), QColor(Qt::black));

  // Beside the picture: the SVG drawing and the curves' numbers as tab-separated text.
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).startsWith("<?xml"));
  EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
  EXPECT_TRUE(data->text().startsWith(
      QStringLiteral("Array area m^2\tSolar fraction\tEfficiency\n10\t0.1\t0.2\n")))
      << data->text().toStdString();
}

TEST_F(PlotWindowTest, ExportPlotWritesThePictureOrTheCurvesPointsInTheKindChosen) {
  addPlot();
  QString chosenFilter;
  QString answer;
  const FileDialogResponder previous = setFileDialogResponder([&](const FileDialogRequest& r) {
    EXPECT_TRUE(r.save);
    EXPECT_EQ(r.title, QStringLiteral("Export Plot"));
    if (r.selectedFilter != nullptr) *r.selectedFilter = chosenFilter;
    return answer;
  });
  // The item is there while the plot window is the active one.
  emit frame->File1->aboutToShow();
  EXPECT_TRUE(frame->ExportPlot1->isEnabled());

  const QString base = dir.path() + QStringLiteral("/plot");
  // A picture asks for its size, proposing the whole plot's.
  const auto exportPicture = [&] {
    EXPECT_TRUE(duringModal<TPictureSizeDlg>([&] { frame->ExportPlot1->trigger(); },
                                             [](TPictureSizeDlg* d) { d->OKBtn->click(); }));
  };
  answer = base + QStringLiteral(".png");
  exportPicture();
  const QImage png(answer);
  ASSERT_FALSE(png.isNull());
  EXPECT_EQ(png.size(), render::WholePlotSize(shown()));

  answer = base + QStringLiteral(".svg");
  exportPicture();
  QFile svg(answer);
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  EXPECT_TRUE(svg.readAll().contains("<svg"));

  answer = base + QStringLiteral(".pdf");
  exportPicture();
  ASSERT_TRUE(QFile::exists(answer));
  if (!pvo::testing::shellOutput("command -v pdftotext").empty()) {
    const std::string text =
        pvo::testing::shellOutput("pdftotext '" + answer.toStdString() + "' - 2>/dev/null");
    EXPECT_NE(text.find("Array area m^2"), std::string::npos) << text;
    EXPECT_NE(text.find("Solar fraction"), std::string::npos) << text;
  }

  // No extension: the kind chosen in the dialog gives it.
  chosenFilter = QStringLiteral("CSV table of the curves' points (*.csv)");
  answer = base;
  frame->ExportPlot1->trigger();
  QFile csv(base + QStringLiteral(".csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  const QByteArray table = csv.readAll();
  EXPECT_TRUE(table.startsWith("Array area m^2,Solar fraction,Efficiency\r\n10,0.1,0.2\r\n"))
      << table.toStdString();
  EXPECT_EQ(table.count("\r\n"), 6);  // the heading and five points

  // A write that fails names the file and leaves nothing behind.
  MessageRecorder messages;
  answer = dir.path() + QStringLiteral("/missing/plot.pdf");
  exportPicture();
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_TRUE(messages.messages.front().text.contains(QStringLiteral("plot.pdf")))
      << messages.messages.front().text.toStdString();
  EXPECT_FALSE(QFile::exists(answer));
  setFileDialogResponder(previous);
}

// Regression: Export Plot... and Copy Window pictured the part of the plot the window showed
// (a window narrowed by its Points table cut the X-axis title and the right-hand axis); they
// picture the whole plot at its own size, the size `pvorvano-cli plot` draws it at, and the
// export offers that size for the user to change.
TEST_F(PlotWindowTest, ExportAndCopyPictureTheWholePlotWhateverTheWindowShows) {
  addPlot();
  plots()->setWindowSize(QSize(360, 260));
  QApplication::processEvents();
  paint();
  const QSize viewport = plots()->scrollArea()->viewport()->size();
  ASSERT_LT(viewport.width(), shown().PlotMinMax.Right);
  const QSize whole = render::WholePlotSize(shown());
  EXPECT_EQ(whole, QSize(std::max(700, shown().PlotMinMax.Right + 50),
                         std::max(500, shown().PlotMinMax.Bottom + 50)));

  // Copy Window: the whole plot, as the command line draws it.
  frame->CopyWindow1Click();
  const QImage copied = QGuiApplication::clipboard()->image();
  ASSERT_EQ(copied.size(), whole);
  const plot::Rect xTitle = shown().PlotText[0].theRect;  // below the plot, beyond the window
  ASSERT_GT(xTitle.Bottom, viewport.height());
  bool inked = false;
  for (int x = xTitle.Left; x < xTitle.Right && !inked; ++x)
    for (int y = xTitle.Top; y < xTitle.Bottom && !inked; ++y)
      inked = copied.pixelColor(x, y) != QColor(Qt::white);
  EXPECT_TRUE(inked) << "the X-axis title is in the picture";

  // Export Plot...: the size proposed is the whole plot's; a typed size is the picture's.
  const QString png = dir.path() + QStringLiteral("/whole.png");
  files.answers = {png, png};
  QSize proposed;
  ASSERT_TRUE(duringModal<TPictureSizeDlg>([&] { frame->ExportPlot1->trigger(); },
                                           [&](TPictureSizeDlg* d) {
                                             proposed = d->pictureSize();
                                             QTest::keyClick(d, Qt::Key_Return);
                                           }));
  EXPECT_EQ(proposed, whole);
  const QImage exported(png);
  EXPECT_EQ(exported.convertToFormat(QImage::Format_RGB32),
            render::PlotImage(shown(), whole).convertToFormat(QImage::Format_RGB32));
  ASSERT_TRUE(duringModal<TPictureSizeDlg>([&] { frame->ExportPlot1->trigger(); },
                                           [&](TPictureSizeDlg* d) {
                                             d->WidthEdit->selectAll();
                                             QTest::keyClicks(d->WidthEdit, QStringLiteral("900"));
                                             QTest::keyClick(d->WidthEdit, Qt::Key_Tab);
                                             d->HeightEdit->selectAll();
                                             QTest::keyClicks(d->HeightEdit, QStringLiteral("640"));
                                             QTest::keyClick(d, Qt::Key_Return);
                                           }));
  EXPECT_EQ(QImage(png).size(), QSize(900, 640));
  // Cancel writes nothing.
  QFile::remove(png);
  files.answers = {png};
  ASSERT_TRUE(duringModal<TPictureSizeDlg>([&] { frame->ExportPlot1->trigger(); },
                                           [&](TPictureSizeDlg* d) { d->CancelBtn->click(); }));
  EXPECT_FALSE(QFile::exists(png));
}

// Pins a fault: the points table had a Ctrl+C shortcut of its own beside Edit > Copy's, so the
// key was ambiguous and neither copied.
TEST_F(PlotWindowTest, CtrlCInThePointsTableCopiesItsNumbers) {
  frame->show();
  frame->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
  addPlot();
  QTableWidget* table = plots()->pointsTable();
  ASSERT_TRUE(table->isVisible());
  table->setFocus(Qt::MouseFocusReason);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), plots()->PointsText());
  EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Array area m^2")));
}

// Every key combination of the frame starts one command: a key bound twice in the same window
// is ambiguous, and Qt then runs neither. The menu bar's Alt letters are unique too.
TEST_F(PlotWindowTest, NoKeyIsBoundTwiceInAWindow) {
  addPlot();
  std::map<std::pair<QWidget*, QString>, QStringList> bound;
  const auto record = [&](QWidget* window, const QKeySequence& key, const QString& what) {
    if (!key.isEmpty()) bound[{window, key.toString()}] << what;
  };
  for (QWidget* top : QApplication::topLevelWidgets()) {
    for (QAction* action : top->findChildren<QAction*>()) {
      // Qt's own system menu of a child window (Close: Ctrl+F4, Ctrl+W) acts on that window
      // alone and is not the program's.
      QObject* owner = action->parent();
      while (owner != nullptr && qobject_cast<QMdiSubWindow*>(owner) == nullptr)
        owner = owner->parent();
      if (owner != nullptr) continue;
      for (const QKeySequence& key : action->shortcuts())
        record(top->window(), key, QStringLiteral("action ") + action->text());
    }
    for (QShortcut* shortcut : top->findChildren<QShortcut*>()) {
      QWidget* owner = qobject_cast<QWidget*>(shortcut->parent());
      record(owner != nullptr ? owner->window() : top, shortcut->key(),
             QStringLiteral("shortcut of ") + shortcut->parent()->objectName());
    }
  }
  QStringList listed;
  for (const auto& [where, users] : bound) {
    listed << where.second;
    EXPECT_EQ(users.size(), 1) << where.second.toStdString() << ": "
                               << users.join(QStringLiteral(", ")).toStdString();
  }
  // The list covers the frame's keys: Save, Print, Exit, Copy (both keys), Paste, Monthly and
  // Calculate.
  for (const char* key :
       {"Ctrl+S", "Ctrl+P", "Ctrl+Q", "Ctrl+X", "Ctrl+C", "Ctrl+V", "Ctrl+M", "F2"})
    EXPECT_TRUE(listed.contains(QString::fromLatin1(key))) << key;

  QSet<QChar> letters;
  for (QAction* menu : frame->menuBar()->actions()) {
    const QString text = menu->text();
    const qsizetype amp = text.indexOf(QLatin1Char('&'));
    if (amp < 0 || amp + 1 >= text.size()) continue;
    const QChar letter = text.at(amp + 1).toLower();
    EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
    letters.insert(letter);
  }
}

// Pins two faults: every file dialog opened in the program's folder, whatever folder the user
// had just used, and Save Points as CSV proposed no name.
TEST_F(PlotWindowTest, FileDialogsOpenInTheLastFolderUsedAndSavePointsProposesAName) {
  addPlot();
  shown().Title = "Summer: 2026/07";
  files.answers = {QString()};  // Cancel
  plots()->SavePointsAsCsv();
  ASSERT_EQ(files.requests.size(), 1u);
  EXPECT_EQ(files.requests[0].initialFile, QStringLiteral("Summer_ 2026_07.csv"));
  EXPECT_EQ(files.requests[0].directory, QFileInfo(frame->FileName).absolutePath())
      << "nothing chosen yet: the design's folder";

  ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("exports")));
  const QString exports = dir.path() + QStringLiteral("/exports");
  files.answers = {exports + QStringLiteral("/summer.csv")};
  plots()->SavePointsAsCsv();
  EXPECT_TRUE(QFileInfo::exists(exports + QStringLiteral("/summer.csv")));
  files.answers = {QString()};
  frame->ExportPlot1->trigger();
  ASSERT_EQ(files.requests.size(), 3u);
  EXPECT_EQ(files.requests[2].directory, exports);
  files.answers = {QString()};
  frame->SaveAs1Click();
  EXPECT_EQ(files.requests.back().directory, exports);

  // The next run opens where this one left off.
  boxes.answers = {7};  // no save of the changed design
  ASSERT_TRUE(frame->close());
  startFrame();
  files.answers = {QString()};
  frame->SaveAs1Click();
  EXPECT_EQ(files.requests.back().directory, exports);
}

TEST_F(PlotWindowTest, PointsTableBesideThePlotCopiesAndSavesItsNumbers) {
  addPlot();
  QTableWidget* table = plots()->pointsTable();
  ASSERT_TRUE(plots()->pointsButton()->isChecked());
  EXPECT_TRUE(table->isVisible());
  ASSERT_EQ(table->columnCount(), 3);
  ASSERT_EQ(table->rowCount(), 5);
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Array area m^2"));
  EXPECT_EQ(table->horizontalHeaderItem(2)->text(), QStringLiteral("Efficiency"));
  EXPECT_EQ(table->item(4, 1)->text(), QStringLiteral("0.65"));
  // Long numbers show to six digits and copy whole.
  shown().Curves[1].XYData[plot::kY][4] = 2.0 / 3.0;
  plots()->RefreshPoints();
  EXPECT_EQ(table->item(4, 2)->text(), QStringLiteral("0.666667"));
  EXPECT_TRUE(plots()->PointsText().endsWith(QStringLiteral("\t0.6666666666666666\n")));
  // The whole table without a selection, the selection's rectangle with one.
  EXPECT_TRUE(plots()->PointsText().startsWith(
      QStringLiteral("Array area m^2\tSolar fraction\tEfficiency\n10\t0.1\t0.2\n")));
  EXPECT_EQ(plots()->PointsText().count(QLatin1Char('\n')), 6);
  table->setRangeSelected(QTableWidgetSelectionRange(1, 0, 2, 1), true);
  EXPECT_EQ(plots()->PointsText(),
            QStringLiteral("Array area m^2\tSolar fraction\n20\t0.3\n30\t0.5\n"));

  // A curve changed in the plot dialog shows at once; so does another tab's plot.
  shown().Curves[0].XYData[plot::kY][0] = 0.42;
  plots()->RefreshPoints();
  EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("0.42"));
  frame->AddPlot(plot::kParametricPlot, {sampleCurve(1, "Cost")});
  EXPECT_EQ(table->columnCount(), 2);
  EXPECT_EQ(table->horizontalHeaderItem(1)->text(), QStringLiteral("Cost"));
  EXPECT_EQ(table->horizontalHeaderItem(0)->text(), QStringLiteral("Array area m^2"));
  plots()->PlotTabControl->setCurrentIndex(0);
  EXPECT_EQ(table->columnCount(), 3);

  // Save as CSV: the curves' points, the extension added when missing.
  const FileDialogResponder previous = setFileDialogResponder(
      [&](const FileDialogRequest&) { return dir.path() + QStringLiteral("/points"); });
  plots()->SavePointsAsCsv();
  setFileDialogResponder(previous);
  QFile csv(dir.path() + QStringLiteral("/points.csv"));
  ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
  EXPECT_TRUE(csv.readAll().startsWith("Array area m^2,Solar fraction,Efficiency\r\n10,0.42,0.2"));

  // The button hides the table; the plot keeps the room.
  plots()->pointsButton()->setChecked(false);
  EXPECT_FALSE(table->isVisible());
}

}  // namespace
}  // namespace pvo::gui::testing
