#include "gui/hourly/hourly_check_form.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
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
  // The check in brief and the chart side by side, then the full table by quantity.
  auto* top = new QHBoxLayout;
  auto* brief = new QVBoxLayout;
  summaryText_ = new QLabel(content);
  summaryText_->setWordWrap(true);
  summaryText_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  summaryText_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  brief->addWidget(summaryText_);
  summaryGrid_ = new QTableWidget(content);
  summaryGrid_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  summaryGrid_->setSelectionMode(QAbstractItemView::NoSelection);
  summaryGrid_->verticalHeader()->setVisible(false);
  summaryGrid_->setWordWrap(false);
  summaryGrid_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summaryGrid_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  brief->addWidget(summaryGrid_);
  brief->addStretch(1);
  top->addLayout(brief, 1);
  chart_ = new QLabel(content);
  chart_->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  chart_->setToolTip(
      tr("Array output by the monthly method and the hourly simulation with "
         "each sky, month by month (also added to the plot window)"));
  top->addWidget(chart_);
  layout->addLayout(top);
  groups_ = new QTabWidget(content);
  groups_->setDocumentMode(true);
  layout->addWidget(groups_, 1);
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
      tr("Save every hour of the year of the chosen sky's simulation as a CSV file: irradiation "
         "and each energy of the table under its name, with a battery its charge and delivery"));
  buttons->addWidget(saveHours_);
  hoursSky_ = new QComboBox(content);
  hoursSky_->addItem(tr("Isotropic sky"));
  hoursSky_->addItem(tr("Perez sky"));
  hoursSky_->setToolTip(tr("The sky whose hourly run Save Hourly Results writes"));
  buttons->addWidget(hoursSky_);
  layout->addLayout(buttons);
  // The table keeps room for its months; the buttons stay in view below it.
  groups_->setMinimumHeight(scaled(260, this));
  setWidget(content);
  connect(copy_, &QPushButton::clicked, this, [this] { CopytoClip(); });
  setWindowSize(QSize(scaled(1100, this), scaled(820, this)));
}

namespace {

QTableWidgetItem* cell(const std::string& text, bool first, bool bold) {
  auto* item = new QTableWidgetItem(QString::fromStdString(text));
  item->setTextAlignment(first ? Qt::AlignLeft | Qt::AlignVCenter
                               : Qt::AlignRight | Qt::AlignVCenter);
  if (bold) {
    QFont f = item->font();
    f.setBold(true);
    item->setFont(f);
  }
  return item;
}

/// A grid fixed to its contents' height, so that the window shows all its rows at once.
void fitHeight(QTableWidget* grid) {
  grid->resizeColumnsToContents();
  grid->resizeRowsToContents();
  // The header's own height hint: before the window is first shown it has no height yet.
  int h = grid->horizontalHeader()->sizeHint().height() + 2 * grid->frameWidth();
  for (int r = 0; r < grid->rowCount(); ++r) h += grid->rowHeight(r);
  grid->setFixedHeight(h);
}

}  // namespace

void THourlyCheckForm::setTable(const hourly::CheckTable& table, const QString& epwName,
                                const hourly::CheckSummary& summary, const QImage& chart) {
  table_ = table;
  epwName_ = epwName;
  outOfDate_ = false;
  stale_->hide();
  showCaption();

  QStringList sentences;
  for (const std::string& s : summary.sentences)
    sentences << QString::fromStdString(s).toHtmlEscaped();
  summaryText_->setText(sentences.join(QStringLiteral("<br>")));
  summaryText_->setVisible(!sentences.isEmpty());
  summaryGrid_->clear();
  summaryGrid_->setColumnCount(static_cast<int>(summary.headings.size()));
  summaryGrid_->setRowCount(static_cast<int>(summary.rows.size()));
  QStringList summaryHeadings;
  for (const std::string& h : summary.headings) {
    // "Method vs isotropic" over two lines, so that the small table stays narrow.
    QString text = QString::fromStdString(h);
    const qsizetype vs = text.indexOf(QStringLiteral(" vs "));
    if (vs > 0) text[vs] = QLatin1Char('\n');
    summaryHeadings << text;
  }
  summaryGrid_->setHorizontalHeaderLabels(summaryHeadings);
  for (int r = 0; r < summaryGrid_->rowCount(); ++r) {
    const std::vector<std::string>& row = summary.rows[static_cast<std::size_t>(r)];
    for (int c = 0; c < summaryGrid_->columnCount() && c < static_cast<int>(row.size()); ++c)
      summaryGrid_->setItem(r, c, cell(row[static_cast<std::size_t>(c)], c == 0, false));
  }
  fitHeight(summaryGrid_);
  summaryGrid_->setVisible(!summary.rows.empty());
  chart_->setPixmap(QPixmap::fromImage(chart));
  chart_->setVisible(!chart.isNull());

  // One grid per quantity: the month, then the group's columns under their short headings.
  while (groups_->count() > 0) {
    QWidget* page = groups_->widget(0);
    groups_->removeTab(0);
    delete page;
  }
  for (const hourly::ColumnGroup& g : table.groups) {
    auto* grid = new QTableWidget(groups_);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    grid->setWordWrap(false);
    grid->setColumnCount(static_cast<int>(g.columns.size()) + 1);
    grid->setRowCount(static_cast<int>(table.rows.size()));
    QStringList headings{QString::fromStdString(table.headings.front())};
    for (const std::string& h : g.headings) headings << QString::fromStdString(h);
    grid->setHorizontalHeaderLabels(headings);
    for (int r = 0; r < grid->rowCount(); ++r) {
      const std::vector<std::string>& row = table.rows[static_cast<std::size_t>(r)];
      const bool year = r == grid->rowCount() - 1;  // the year row stands out from the months
      grid->setItem(r, 0, cell(row.front(), true, year));
      for (std::size_t c = 0; c < g.columns.size(); ++c)
        grid->setItem(r, static_cast<int>(c) + 1, cell(row[g.columns[c]], false, year));
    }
    grid->resizeColumnsToContents();
    grid->horizontalHeader()->setStretchLastSection(true);
    groups_->addTab(grid, QString::fromStdString(g.name));
  }
  QStringList notes;
  for (const std::string& n : table.notes) notes << QString::fromStdString(n).toHtmlEscaped();
  notes_->setText(notes.join(QStringLiteral("<br>")));
  notes_->setVisible(!notes.isEmpty());
}

QTableWidget* THourlyCheckForm::grid(int index) const {
  return qobject_cast<QTableWidget*>(groups_->widget(index));
}

bool THourlyCheckForm::hoursPerez() const {
  return hoursSky_->currentIndex() == 1;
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
