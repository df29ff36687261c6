#include "gui/help/help_window.h"

#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QSplitter>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/help/help_topics.h"
#include "gui/help/help_system.h"

namespace pvo::gui {

THelpWindow::THelpWindow(const QString& helpDir, QWidget* parent)
    : QWidget(parent, Qt::Window), helpDir_(helpDir) {
  setWindowTitle(tr("PV Orvano Help"));
  resize(820, 600);

  BackBtn = new QToolButton(this);
  BackBtn->setText(tr("Back"));
  BackBtn->setEnabled(false);
  ForwardBtn = new QToolButton(this);
  ForwardBtn->setText(tr("Forward"));
  ForwardBtn->setEnabled(false);
  IndexBtn = new QToolButton(this);
  IndexBtn->setText(tr("Index"));
  SearchEdit = new QLineEdit(this);
  SearchEdit->setPlaceholderText(tr("Search the help"));
  SearchEdit->setClearButtonEnabled(true);

  ResultList = new QListWidget(this);
  Browser = new QTextBrowser(this);
  Browser->setSearchPaths({helpDir_});
  Browser->setOpenExternalLinks(false);
  Browser->setOpenLinks(false);

  auto* top = new QHBoxLayout;
  top->addWidget(BackBtn);
  top->addWidget(ForwardBtn);
  top->addWidget(IndexBtn);
  top->addWidget(new QLabel(tr("Search:"), this));
  top->addWidget(SearchEdit, 1);
  auto* splitter = new QSplitter(this);
  splitter->addWidget(ResultList);
  splitter->addWidget(Browser);
  splitter->setStretchFactor(1, 3);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(top);
  layout->addWidget(splitter, 1);

  connect(BackBtn, &QToolButton::clicked, Browser, &QTextBrowser::backward);
  connect(ForwardBtn, &QToolButton::clicked, Browser, &QTextBrowser::forward);
  connect(IndexBtn, &QToolButton::clicked, this, &THelpWindow::showIndex);
  connect(Browser, &QTextBrowser::backwardAvailable, BackBtn, &QToolButton::setEnabled);
  connect(Browser, &QTextBrowser::forwardAvailable, ForwardBtn, &QToolButton::setEnabled);
  // Links between help pages stay in the window; web addresses go to the desktop's browser.
  connect(Browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& link) {
    const QUrl target = Browser->source().resolved(link);
    if (target.isLocalFile() || target.scheme().isEmpty())
      Browser->setSource(target);
    else
      openDocument(target);
  });
  connect(SearchEdit, &QLineEdit::textChanged, this, &THelpWindow::runSearch);
  connect(ResultList, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });
  connect(ResultList, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { showTopic(item->data(Qt::UserRole).toInt()); });
  loadTopics();
  runSearch();
}

void THelpWindow::loadTopics() {
  const QDir dir(helpDir_);
  static const QRegularExpression titleRe(QStringLiteral("<title>(.*)</title>"));
  for (const QString& name : dir.entryList({QStringLiteral("topic_*.html")}, QDir::Files)) {
    const int number = help::topicFromFileName(name.toStdString());
    if (number == 0) continue;
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::ReadOnly)) continue;
    const QString html = QString::fromUtf8(file.readAll());
    Topic topic;
    topic.number = number;
    const QRegularExpressionMatch m = titleRe.match(html);
    topic.title = m.hasMatch() ? QTextDocumentFragment::fromHtml(m.captured(1)).toPlainText()
                               : QString::number(number);
    topic.text = QTextDocumentFragment::fromHtml(html).toPlainText();
    topics_.push_back(topic);
  }
  std::sort(topics_.begin(), topics_.end(),
            [](const Topic& a, const Topic& b) { return a.number < b.number; });
}

QString THelpWindow::topicTitle(int topic) const {
  for (const Topic& t : topics_)
    if (t.number == topic) return t.title;
  return QString();
}

std::vector<int> THelpWindow::search(const QString& query) const {
  const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
  std::vector<int> inTitle, inText;
  if (words.isEmpty()) return inTitle;
  for (const Topic& t : topics_) {
    const auto all = [&words](const QString& s) {
      return std::all_of(words.begin(), words.end(),
                         [&s](const QString& w) { return s.contains(w, Qt::CaseInsensitive); });
    };
    if (all(t.title))
      inTitle.push_back(t.number);
    else if (all(t.title + QLatin1Char(' ') + t.text))
      inText.push_back(t.number);
  }
  inTitle.insert(inTitle.end(), inText.begin(), inText.end());
  return inTitle;
}

void THelpWindow::runSearch() {
  ResultList->clear();
  const QString query = SearchEdit->text();
  std::vector<int> numbers;
  if (query.trimmed().isEmpty()) {
    // The whole index, by title as a reader looks a topic up.
    std::vector<const Topic*> byTitle;
    for (const Topic& t : topics_) byTitle.push_back(&t);
    std::stable_sort(byTitle.begin(), byTitle.end(), [](const Topic* a, const Topic* b) {
      return QString::compare(a->title, b->title, Qt::CaseInsensitive) < 0;
    });
    for (const Topic* t : byTitle) numbers.push_back(t->number);
  } else {
    numbers = search(query);
  }
  for (int number : numbers) {
    auto* item = new QListWidgetItem(topicTitle(number), ResultList);
    item->setData(Qt::UserRole, number);
  }
}

void THelpWindow::bringUp() {
  show();
  raise();
  activateWindow();
}

void THelpWindow::showTopic(int topic) {
  const QString name = QString::fromStdString(help::topicFileName(topic));
  if (QFileInfo::exists(QDir(helpDir_).filePath(name))) {
    Browser->setSource(QUrl::fromLocalFile(QDir(helpDir_).filePath(name)));
  } else {
    Browser->setHtml(tr("<h1>No help</h1><p>There is no help page for topic %1 in %2.</p>")
                         .arg(topic)
                         .arg(QDir::toNativeSeparators(helpDir_).toHtmlEscaped()));
  }
  bringUp();
}

void THelpWindow::showIndex() {
  const QString index = QDir(helpDir_).filePath(QString::fromLatin1(help::kIndexFileName));
  if (QFileInfo::exists(index)) {
    Browser->setSource(QUrl::fromLocalFile(index));
  } else {
    Browser->setHtml(tr("<h1>No help</h1><p>The help index %1 was not found.</p>")
                         .arg(QDir::toNativeSeparators(index).toHtmlEscaped()));
  }
  bringUp();
}

bool THelpWindow::showManual() {
  const QString manual = QDir(helpDir_).filePath(QString::fromLatin1(help::kManualHtmlFileName));
  if (!QFileInfo::exists(manual)) return false;
  Browser->setSource(QUrl::fromLocalFile(manual));
  bringUp();
  return true;
}

int THelpWindow::currentTopic() const {
  return help::topicFromFileName(Browser->source().fileName().toStdString());
}

}  // namespace pvo::gui
