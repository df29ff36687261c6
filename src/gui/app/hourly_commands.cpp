#include "gui/app/hourly_commands.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QPushButton>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "core/hourly/check_table.h"
#include "core/hourly/epw_index.h"
#include "core/hourly/hourly_check.h"
#include "core/model/atomic_file.h"
#include "core/model/csv.h"
#include "core/plot/new_plot.h"
#include "gui/app/orvano_app.h"
#include "gui/hourly/hourly_check_form.h"
#include "gui/input/load_import_dialog.h"
#include "gui/widgets/ui_metrics.h"
#include "render/plot_picture.h"

namespace pvo::gui {

HourlyCommands::HourlyCommands(TORVANOApp& app) : QObject(&app), app_(app) {
  app_.connectCommand(app_.HourlyCheck1, [this] { HourlyCheck1Click(); });
  connect(&app_, &TORVANOApp::resultsHidden, this, &HourlyCommands::checkDesign);
}

void HourlyCommands::checkDesign() {
  if (form_ == nullptr || !checked_) return;
  form_->setOutOfDate(!(model::designInputs(app_.state()) == *checked_));
}

THourlyCheckForm* HourlyCommands::form() const {
  return form_;
}

QString HourlyCommands::proposedEpw() const {
  // The EPW years ship with the data, whichever folder the user's default file is in.
  const model::ProgramState& state = app_.state();
  return QFile::decodeName(
      QByteArray::fromStdString(hourly::findLocationEpw(state.ProgramDir, state)));
}

void HourlyCommands::HourlyCheck1Click() {
  // The number being typed belongs to the design that is checked; a refused one has been
  // reported and nothing runs.
  if (!app_.CommitCurrentField()) return;
  if (app_.inputForm(1) == nullptr) return;

  FileDialogRequest request;
  request.title = tr("Hourly Check: Weather File");
  request.filter =
      tr("Hourly weather files (*.epw *.epw.gz *.csv *.json *.tm2 *.gz *.EPW *.CSV *.JSON "
         "*.TM2);;All files (*)");
  const QString proposed = proposedEpw();
  request.ownFolder = true;  // the EPW years ship in a folder of their own
  if (!proposed.isEmpty()) {
    request.directory = QFileInfo(proposed).absolutePath();
    request.initialFile = QFileInfo(proposed).fileName();
  } else {
    request.directory = QFile::decodeName(QByteArray::fromStdString(app_.state().ProgramDir)) +
                        QString::fromLatin1(hourly::kEpwFolderName);
  }
  const QString file = app_.fileDialog(request);
  if (file.isEmpty()) return;

  // Errors (a file that is no full EPW year, inputs the calculation refuses) reach the
  // frame's command runner, which reports them; no window and no plot then.
  year_ = std::make_shared<const hourly::EpwYear>(hourly::readWeatherHours(nativePath(file)));
  runAndShow(QFileInfo(file).fileName(), nullptr);
}

void HourlyCommands::runAndShow(const QString& epwName, const hourly::CheckLoad* load) {
  hourly::CheckOptions options;
  options.load = load;
  options.keepHours = true;  // for the hourly results and the average-day plot
  hourly::HourlyCheck check = hourly::RunHourlyCheck(app_.state(), *year_, options);

  if (form_ == nullptr) {
    form_ = new THourlyCheckForm;
    const auto button = [this](QPushButton* b, void (HourlyCommands::*command)()) {
      connect(b, &QPushButton::clicked, this,
              [this, command] { app_.runCommand([this, command] { (this->*command)(); }); });
    };
    button(form_->saveButton(), &HourlyCommands::SaveTableCsv);
    button(form_->saveHoursButton(), &HourlyCommands::SaveHourlyResults);
    button(form_->measuredLoadButton(), &HourlyCommands::MeasuredLoad);
    button(form_->averageDayButton(), &HourlyCommands::PlotAverageDay);
    app_.mdiArea()->addSubWindow(form_);
    form_->move(scaled(90, &app_), scaled(90, &app_));
  }
  epwName_ = epwName;
  // The chart at the top of the window is the plot the check adds to the plot window, drawn
  // as a picture at half its size.
  std::vector<plot::TPlotWInfo> chartPlot;
  plot::MakeNewPlot(chartPlot, plot::kMonthlyPlot, hourly::HourlyCheckCurves(check),
                    &render::LegendTextWidth);
  hourly::TitleHourlyCheckPlot(chartPlot.back());
  const QImage chart = render::PlotImage(chartPlot.back(), QSize(660, 450))
                           .scaledToWidth(scaled(440, &app_), Qt::SmoothTransformation);
  form_->setTable(hourly::MakeCheckTable(check), epwName, hourly::MakeCheckSummary(check), chart);
  checked_ = model::designInputs(app_.state());
  // The table is wider than most frames: the window keeps within the frame's client area and
  // the table scrolls inside it.
  const QSize area = app_.mdiArea()->viewport()->size();
  const int roomW = area.width() - form_->x() - scaled(10, &app_);
  const int roomH = area.height() - form_->y() - scaled(10, &app_);
  form_->resize(roomW < form_->width() && roomW > scaled(300, &app_) ? roomW : form_->width(),
                roomH < form_->height() && roomH > scaled(250, &app_) ? roomH : form_->height());
  app_.WNo = 0;
  app_.AddPlot(plot::kMonthlyPlot, hourly::HourlyCheckCurves(check));
  hourly::TitleHourlyCheckPlot(app_.state().PlotList.back());
  check_ = std::move(check);
  form_->BringToFront();
}

void HourlyCommands::SaveHourlyResults() {
  if (form_ == nullptr || !check_ || !year_) return;
  // The sky is the window's choice beside the button; the dialog asks for the file only.
  const bool usePerez = form_->hoursPerez();
  FileDialogRequest request;
  request.save = true;
  request.title =
      usePerez ? tr("Save Hourly Results (Perez sky)") : tr("Save Hourly Results (isotropic sky)");
  request.filter = tr("CSV files (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  request.directory = QFileInfo(app_.FileName).absolutePath();
  request.initialFile =
      usePerez ? tr("hourly-results-perez.csv") : tr("hourly-results-isotropic.csv");
  const QString file = app_.fileDialog(request);
  if (file.isEmpty()) return;
  model::writeFileAtomically(nativePath(file), hourly::HourlyResultsCsv(*check_, usePerez, *year_));
}

void HourlyCommands::MeasuredLoad() {
  if (form_ == nullptr || !year_) return;
  FileDialogRequest request;
  request.title = tr("Measured Load Series");
  request.filter = tr("CSV files (*.csv *.CSV);;All files (*)");
  request.directory = QFileInfo(app_.FileName).absolutePath();
  const QString file = app_.fileDialog(request);
  if (file.isEmpty()) return;
  // The load editor's preview: the reader's options, what the series gives with them, and
  // why a series is refused (OK stays off); Cancel keeps the window's check.
  TLoadImportDlg preview(app_.state(), file, &app_);
  preview.setWindowTitle(tr("Hourly Check: Measured Load"));
  if (preview.exec() != QDialog::Accepted || !preview.measured()) return;
  const hourly::CheckLoad load = hourly::checkLoadOf(*preview.measured(), nativePath(file));
  runAndShow(epwName_, &load);
}

void HourlyCommands::PlotAverageDay() {
  if (form_ == nullptr || !check_) return;
  std::vector<plot::PlotInfoRec> curves =
      hourly::AverageDayCurves(*check_, form_->averageDayMonth());
  if (curves.empty()) return;
  app_.WNo = 0;
  app_.AddPlot(plot::kParametricPlot, std::move(curves));
  hourly::TitleHourlyCheckPlot(app_.state().PlotList.back(), hourly::kAverageDayYTitle);
}

void HourlyCommands::SaveTableCsv() {
  if (form_ == nullptr) return;
  FileDialogRequest request;
  request.save = true;
  request.title = tr("Save Hourly Check Table");
  request.filter = tr("CSV files (*.csv)");
  request.defaultSuffix = QStringLiteral("csv");
  request.directory = QFileInfo(app_.FileName).absolutePath();
  request.initialFile = tr("hourly-check.csv");
  const QString file = app_.fileDialog(request);
  if (file.isEmpty()) return;
  const std::string csv = model::TsvToCsv(form_->tableText().toStdString());
  model::writeFileAtomically(nativePath(file), csv);
}

HourlyCommands* connectHourlyCommands(TORVANOApp& app) {
  return new HourlyCommands(app);
}

}  // namespace pvo::gui
