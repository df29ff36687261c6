#include "gui/hourly/hourly_check_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "gui/widgets/ui_metrics.h"

namespace pvo::gui {

THourlyCheckForm::THourlyCheckForm(QWidget* parent) : TGForm(7, CloseAction::Hide, parent) {
  setWindowTitle(tr("Hourly Check"));
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  stale_ = new QLabel(tr("Out of date: the design has changed since this check. Run Run/Plot > "
                         "Hourly Check again for its numbers."),
                      content);
  stale_->setWordWrap(true);
  stale_->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
  stale_->hide();
  layout->addWidget(stale_);
  grid_ = new QTableWidget(content);
  grid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid_->setSelectionMode(QAbstractItemView::NoSelection);
  grid_->verticalHeader()->setVisible(false);
  grid_->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  grid_->setWordWrap(false);
  layout->addWidget(grid_, 1);
  notes_ = new QLabel(content);
  notes_->setWordWrap(true);
  notes_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(notes_);
  auto* buttons = new QHBoxLayout;
  measuredLoad_ = new QPushButton(tr("&Measured Load..."), content);
  measuredLoad_->setToolTip(
      tr("Check again with a measured load series (CSV): the hourly side takes it hour by hour, "
         "the method its average days and spread"));
  buttons->addWidget(measuredLoad_);
  buttons->addSpacing(scaled(16, this));
  month_ = new QComboBox(content);
  const char* const months[] = {"January",   "February", "March",    "April",
                                "May",       "June",     "July",     "August",
                                "September", "October",  "November", "December"};
  for (const char* m : months) month_->addItem(tr(m));
  month_->setCurrentIndex(6);
  month_->setToolTip(tr("The month whose average day Plot Average Day shows"));
  buttons->addWidget(month_);
  averageDay_ = new QPushButton(tr("Plot &Average Day"), content);
  averageDay_->setToolTip(
      tr("Plot the month's average day of load and PV output, hour by hour, in the plot window"));
  buttons->addWidget(averageDay_);
  buttons->addStretch(1);
  copy_ = new QPushButton(tr("&Copy"), content);
  copy_->setToolTip(tr("Copy the table and the notes as tab-separated text"));
  buttons->addWidget(copy_);
  // The frame's hourly-check command asks for the file and writes it.
  save_ = new QPushButton(tr("&Save CSV..."), content);
  save_->setToolTip(tr("Save the table and the notes as a CSV file for a spreadsheet"));
  buttons->addWidget(save_);
  saveHours_ = new QPushButton(tr("Save &Hourly Results..."), content);
  saveHours_->setToolTip(
      tr("Save every hour of the year of one sky's simulation as a CSV file: irradiation, array "
         "output, load, direct use, export and import, battery charge"));
  buttons->addWidget(saveHours_);
  layout->addLayout(buttons);
  setWidget(content);
  connect(copy_, &QPushButton::clicked, this, [this] { CopytoClip(); });
  setWindowSize(QSize(scaled(980, this), scaled(570, this)));
}

void THourlyCheckForm::setTable(const hourly::CheckTable& table, const QString& epwName) {
  table_ = table;
  epwName_ = epwName;
  outOfDate_ = false;
  stale_->hide();
  showCaption();
  grid_->clear();
  grid_->setColumnCount(static_cast<int>(table.headings.size()));
  grid_->setRowCount(static_cast<int>(table.rows.size()));
  QStringList headings;
  for (const std::string& h : table.headings) {
    // "Solar method [kWh]" over two lines, so that the columns stay narrow.
    QString text = QString::fromStdString(h);
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    if (blank > 0) text[blank] = QLatin1Char('\n');
    headings << text;
  }
  grid_->setHorizontalHeaderLabels(headings);
  for (int r = 0; r < grid_->rowCount(); ++r) {
    const std::vector<std::string>& row = table.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < grid_->columnCount(); ++c) {
      auto* item = new QTableWidgetItem(QString::fromStdString(row[static_cast<std::size_t>(c)]));
      item->setTextAlignment(c == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                    : Qt::AlignRight | Qt::AlignVCenter);
      // The year row stands out from the months.
      if (r == grid_->rowCount() - 1) {
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      grid_->setItem(r, c, item);
    }
  }
  grid_->resizeColumnsToContents();
  QStringList notes;
  for (const std::string& n : table.notes) notes << QString::fromStdString(n).toHtmlEscaped();
  notes_->setText(notes.join(QStringLiteral("<br>")));
  notes_->setVisible(!notes.isEmpty());
}

int THourlyCheckForm::averageDayMonth() const {
  return month_->currentIndex() + 1;
}

void THourlyCheckForm::setAverageDayMonth(int month) {
  if (month >= 1 && month <= 12) month_->setCurrentIndex(month - 1);
}

void THourlyCheckForm::showCaption() {
  const QString caption = tr("Hourly Check - %1").arg(epwName_);
  setWindowTitle(outOfDate_ ? caption + tr(" (out of date)") : caption);
}

void THourlyCheckForm::setOutOfDate(bool outOfDate) {
  if (outOfDate == outOfDate_) return;
  outOfDate_ = outOfDate;
  stale_->setVisible(outOfDate);
  showCaption();
}

QString THourlyCheckForm::tableText() const {
  // A table of an earlier design says so wherever it is pasted or saved.
  QString text = QString::fromStdString(hourly::CheckTableTsv(table_));
  if (outOfDate_) text.prepend(stale_->text() + QStringLiteral("\n"));
  return text;
}

void THourlyCheckForm::CopytoClip() {
  QApplication::clipboard()->setText(tableText());
}

}  // namespace pvo::gui
