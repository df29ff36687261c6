// Builds the help beside the program from the Markdown in docs/:
//   docs/help/<number>.md  ->  help/topic_<number>.html, and help/index.html listing them all
//   docs/manual/*.md       ->  help/manual.html and PVORVANO_MANUAL.PDF (drawn with Qt's text
//                              layout from the same HTML, the input-parameter topics appended:
//                              a title page, the contents with page numbers, each chapter on a
//                              new page, page numbers at the foot)
// Usage: pvorvano-helpbuild DOCS_DIR BIN_DIR. Runs without a display (offscreen platform).

#include <cmark.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/help/help_topics.h"
#include "core/model/version.h"

namespace {

const char* const kStyle =
    "body { font-family: sans-serif; font-size: 10pt; }"
    "h1 { font-size: 16pt; color: #1a4d80; }"
    "h2 { font-size: 13pt; color: #1a4d80; }"
    "h3 { font-size: 11pt; }"
    "code, pre { font-family: monospace; }"
    "pre { background-color: #f2f2f2; }";

QString markdownToHtml(const QByteArray& markdown) {
  char* html = cmark_markdown_to_html(markdown.constData(), static_cast<size_t>(markdown.size()),
                                      CMARK_OPT_DEFAULT);
  QString result = QString::fromUtf8(html);
  std::free(html);
  return result;
}

QString page(const QString& title, const QString& body, bool indexLink) {
  QString html = QStringLiteral(
                     "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>%1</title>"
                     "<style>%2</style></head><body>\n")
                     .arg(title.toHtmlEscaped(), QString::fromLatin1(kStyle));
  if (indexLink) html += QStringLiteral("<p><a href=\"index.html\">Help index</a></p>\n");
  return html + body + QStringLiteral("</body></html>\n");
}

bool readFile(const QString& name, QByteArray& out) {
  QFile file(name);
  if (!file.open(QIODevice::ReadOnly)) return false;
  out = file.readAll();
  return true;
}

bool writeFile(const QString& name, const QString& text) {
  QFile file(name);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  file.write(text.toUtf8());
  return file.flush();
}

QString titleOf(const QByteArray& markdown) {
  for (const QByteArray& line : markdown.split('\n'))
    if (line.startsWith("# ")) return QString::fromUtf8(line.mid(2)).trimmed();
  return QString();
}

/// The group heading of the index under which a topic is listed.
QString groupOf(int topic) {
  if (topic >= 1201) return QStringLiteral("Economics parameters");
  if (topic >= 1101) return QStringLiteral("Array parameters");
  if (topic >= 1001) return QStringLiteral("System parameters");
  if (topic >= 800) return QStringLiteral("Windows and dialogs");
  return QStringLiteral("Menu commands");
}

int fail(const QString& message) {
  std::fprintf(stderr, "pvorvano-helpbuild: %s\n", qPrintable(message));
  return 1;
}

// ---- the manual as a PDF ----------------------------------------------------------------------

/// The style of the printed manual: the help's, with code lines that wrap at the page's edge
/// instead of running off it.
const char* const kPrintStyle = "pre { white-space: pre-wrap; }";

/// A heading of the manual and the page it starts on.
struct Heading {
  int level = 0;
  QString title;
  int page = 0;  // 1-based page of the PDF file
};

/// The font of the printed texts. Shaping is off: Latin text needs none, and without it no
/// ligature glyph (fi, fl, ff, ffi) replaces letters, so the PDF's text copies and searches as
/// the letters written.
QFont printFont(const QString& family, qreal points) {
  QFont font(family);
  font.setPointSizeF(points);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

/// A document laid out in pages of `pageSize` (device pixels of `device`).
void prepareDocument(QTextDocument& document, QPaintDevice& device, const QSizeF& pageSize,
                     const QString& html) {
  document.documentLayout()->setPaintDevice(&device);
  document.setDefaultStyleSheet(QString::fromLatin1(kStyle) + QString::fromLatin1(kPrintStyle));
  document.setDefaultFont(printFont(QStringLiteral("DejaVu Sans"), 10));
  document.setPageSize(pageSize);
  document.setDocumentMargin(0);
  document.setHtml(html);
}

/// The index (0-based) of the page of `document` on which `block` begins.
int pageOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  qreal y = document.documentLayout()->blockBoundingRect(block).top();
  if (layout != nullptr && layout->lineCount() > 0)
    y = layout->position().y() + layout->lineAt(0).y();
  return static_cast<int>(std::floor(y / document.pageSize().height()));
}

/// The headings of levels 1 and 2, with their pages counted from `firstPage`. The input
/// parameters of the appendix are left out: they follow one another in the window's order.
std::vector<Heading> headingsOf(const QTextDocument& document, int firstPage) {
  std::vector<Heading> headings;
  bool appendix = false;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const int level = block.blockFormat().headingLevel();
    if (level < 1 || level > 2) continue;
    const QString title = block.text().trimmed();
    if (level == 1) appendix = title.startsWith(QStringLiteral("Appendix"));
    if (level == 2 && appendix) continue;
    headings.push_back({level, title, firstPage + pageOf(document, block)});
  }
  return headings;
}

/// The contents: one line per heading, sections indented, page numbers at the right.
QString contentsHtml(const std::vector<Heading>& headings, bool withNumbers) {
  QString html = QStringLiteral(
      "<h1>Contents</h1>\n<table width=\"100%\" cellspacing=\"0\" "
      "cellpadding=\"2\">\n");
  for (const Heading& h : headings) {
    const QString number = withNumbers ? QString::number(h.page) : QStringLiteral("000");
    if (h.level == 1) {
      html += QStringLiteral(
                  "<tr><td style=\"padding-top: 6px\"><b>%1</b></td>"
                  "<td align=\"right\" style=\"padding-top: 6px\"><b>%2</b></td></tr>\n")
                  .arg(h.title.toHtmlEscaped(), number);
    } else {
      html += QStringLiteral(
                  "<tr><td style=\"padding-left: 24px\">%1</td>"
                  "<td align=\"right\">%2</td></tr>\n")
                  .arg(h.title.toHtmlEscaped(), number);
    }
  }
  return html + QStringLiteral("</table>\n");
}

/// Draws page `index` of `document` at the top of the current page.
void drawPage(QPainter& painter, const QTextDocument& document, int index) {
  const QSizeF page = document.pageSize();
  painter.save();
  const QRectF clip(0, index * page.height(), page.width(), page.height());
  painter.translate(0, -clip.top());
  painter.setClipRect(clip);
  QAbstractTextDocumentLayout::PaintContext context;
  context.clip = clip;
  context.palette.setColor(QPalette::Text, Qt::black);
  document.documentLayout()->draw(&painter, context);
  painter.restore();
}

/// The page number centred at the foot of the page.
void drawFooter(QPainter& painter, const QRectF& area, int number) {
  painter.save();
  painter.setFont(printFont(QStringLiteral("DejaVu Sans"), 9));
  painter.setPen(Qt::black);
  painter.drawText(area, Qt::AlignHCenter | Qt::AlignBottom, QString::number(number));
  painter.restore();
}

/// Writes the manual to `fileName`: a title page; the contents, listing each chapter and its
/// sections with the page it starts on; the chapters, each from the top of a new page. Every
/// page after the title has its number at the foot, the number a PDF viewer shows for it.
bool writeManualPdf(const QString& fileName, const QString& manualHtml) {
  QPdfWriter writer(fileName);
  writer.setTitle(QStringLiteral("PV Orvano Manual"));
  writer.setCreator(QStringLiteral("PV Orvano"));
  writer.setResolution(300);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                   QMarginsF(18, 16, 18, 12), QPageLayout::Millimeter));
  // The text area, less a line at the foot for the page number.
  const qreal footer = 0.3 * writer.resolution();
  const QSizeF textArea(writer.width(), writer.height() - footer);

  // Every chapter but the first starts on a new page.
  QString body = manualHtml;
  const QString chapter = QStringLiteral("<h1>");
  const qsizetype first = body.indexOf(chapter);
  for (qsizetype at = body.indexOf(chapter, first + 1); at >= 0; at = body.indexOf(chapter, at + 1))
    body.replace(at, chapter.size(), QStringLiteral("<h1 style=\"page-break-before: always\">"));
  QTextDocument manual;
  prepareDocument(manual, writer, textArea, page(QStringLiteral("PV Orvano Manual"), body, false));

  // The contents take as many pages as they need; the chapters follow them.
  QTextDocument contents;
  int contentsPages = 1;
  std::vector<Heading> headings;
  for (int pass = 0; pass < 4; ++pass) {
    headings = headingsOf(manual, 2 + contentsPages);
    prepareDocument(contents, writer, textArea,
                    page(QStringLiteral("Contents"), contentsHtml(headings, true), false));
    if (contents.pageCount() == contentsPages) break;
    contentsPages = contents.pageCount();
  }
  if (contents.pageCount() != contentsPages) return false;

  QPainter painter;
  if (!painter.begin(&writer)) return false;
  // The title page.
  const QRectF full(0, 0, writer.width(), writer.height());
  painter.setPen(QColor(0x1a, 0x4d, 0x80));
  painter.setFont(printFont(QStringLiteral("DejaVu Sans"), 32));
  painter.drawText(QRectF(0, full.height() * 0.28, full.width(), full.height() * 0.1),
                   Qt::AlignHCenter | Qt::AlignBottom, QStringLiteral("PV Orvano"));
  painter.setFont(printFont(QStringLiteral("DejaVu Sans"), 20));
  painter.drawText(QRectF(0, full.height() * 0.39, full.width(), full.height() * 0.06),
                   Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("Manual"));
  painter.setPen(Qt::black);
  painter.setFont(printFont(QStringLiteral("DejaVu Sans"), 12));
  painter.drawText(QRectF(0, full.height() * 0.47, full.width(), full.height() * 0.1),
                   Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("Design and analysis of photovoltaic systems\n\nVersion ") +
                       QString::fromLatin1(pvo::model::kVersionText));

  int number = 1;
  const QRectF foot(0, 0, writer.width(), writer.height());
  for (const QTextDocument* document :
       {static_cast<const QTextDocument*>(&contents), static_cast<const QTextDocument*>(&manual)}) {
    for (int index = 0; index < document->pageCount(); ++index) {
      if (!writer.newPage()) return false;
      ++number;
      drawPage(painter, *document, index);
      drawFooter(painter, foot, number);
    }
  }
  return painter.end();
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 3) return fail(QStringLiteral("usage: pvorvano-helpbuild DOCS_DIR BIN_DIR"));
  const QDir docs(QString::fromLocal8Bit(argv[1]));
  const QDir bin(QString::fromLocal8Bit(argv[2]));
  const QString helpDir = bin.filePath(QString::fromLatin1(pvo::help::kHelpFolderName));
  if (!QDir().mkpath(helpDir)) return fail(QStringLiteral("cannot create ") + helpDir);

  // Topics, by number.
  std::map<int, std::pair<QString, QByteArray>> topics;  // number -> (title, Markdown)
  const QDir topicDir(docs.filePath(QStringLiteral("help")));
  for (const QFileInfo& info : topicDir.entryInfoList({QStringLiteral("*.md")}, QDir::Files)) {
    bool ok = false;
    const int number = info.completeBaseName().toInt(&ok);
    if (!ok || number <= 0)
      return fail(QStringLiteral("topic file without a number: ") + info.filePath());
    QByteArray markdown;
    if (!readFile(info.filePath(), markdown))
      return fail(QStringLiteral("cannot read ") + info.filePath());
    const QString title = titleOf(markdown);
    if (title.isEmpty()) return fail(QStringLiteral("topic without a title: ") + info.filePath());
    topics[number] = {title, markdown};
  }
  if (topics.empty()) return fail(QStringLiteral("no topics in ") + topicDir.path());

  for (const auto& [number, topic] : topics) {
    const QString name =
        QDir(helpDir).filePath(QString::fromStdString(pvo::help::topicFileName(number)));
    if (!writeFile(name, page(topic.first, markdownToHtml(topic.second), true)))
      return fail(QStringLiteral("cannot write ") + name);
  }

  // The index: the manual, then the topics in groups.
  QString index = QStringLiteral(
                      "<h1>PV Orvano Help</h1>\n<p><a href=\"%1\">The PV Orvano "
                      "manual</a> (also as PVORVANO_MANUAL.PDF beside the "
                      "program)</p>\n")
                      .arg(QString::fromLatin1(pvo::help::kManualHtmlFileName));
  // Each group's topics in the order of their titles, as a reader looks one up; the groups in
  // the order of the program (menus, windows, then the parameters of each window).
  std::vector<std::pair<QString, std::vector<std::pair<QString, int>>>> groups;
  for (const auto& [number, topic] : topics) {
    if (groups.empty() || groups.back().first != groupOf(number))
      groups.push_back({groupOf(number), {}});
    groups.back().second.emplace_back(topic.first, number);
  }
  for (auto& [group, entries] : groups) {
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
      return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    index += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(group);
    for (const auto& [title, number] : entries) {
      index +=
          QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
              .arg(QString::fromStdString(pvo::help::topicFileName(number)), title.toHtmlEscaped());
    }
    index += QStringLiteral("</ul>\n");
  }
  const QString indexName = QDir(helpDir).filePath(QString::fromLatin1(pvo::help::kIndexFileName));
  if (!writeFile(indexName, page(QStringLiteral("PV Orvano Help"), index, false)))
    return fail(QStringLiteral("cannot write ") + indexName);

  // The manual: its chapters in file-name order, then the input-parameter topics as an
  // appendix with their headings one level down.
  QByteArray manual;
  const QDir manualDir(docs.filePath(QStringLiteral("manual")));
  const QFileInfoList chapters =
      manualDir.entryInfoList({QStringLiteral("*.md")}, QDir::Files, QDir::Name);
  if (chapters.isEmpty()) return fail(QStringLiteral("no chapters in ") + manualDir.path());
  for (const QFileInfo& info : chapters) {
    QByteArray chapter;
    if (!readFile(info.filePath(), chapter))
      return fail(QStringLiteral("cannot read ") + info.filePath());
    manual += chapter + "\n\n";
  }
  manual +=
      "# Appendix: the input parameters\n\n"
      "Each input field of the system and economics windows, as its help topic "
      "(press F1 in the field) describes it.\n\n";
  for (const auto& [number, topic] : topics) {
    if (number <= 1000) continue;
    QByteArray body = topic.second;
    body.replace("\n#", "\n##");
    if (body.startsWith("#")) body.prepend("#");
    manual += body + "\n\n";
  }
  const QString manualHtml = markdownToHtml(manual);
  const QString manualName =
      QDir(helpDir).filePath(QString::fromLatin1(pvo::help::kManualHtmlFileName));
  if (!writeFile(manualName,
                 page(QStringLiteral("PV Orvano Manual"),
                      QStringLiteral("<h1>PV Orvano Manual</h1>\n") + manualHtml, true)))
    return fail(QStringLiteral("cannot write ") + manualName);

  const QString pdfName = bin.filePath(QString::fromLatin1(pvo::help::kManualFileName));
  const QString partName = pdfName + QStringLiteral(".part");
  if (!writeManualPdf(partName, manualHtml))
    return fail(QStringLiteral("cannot write ") + partName);
  QFile::remove(pdfName);
  if (!QFile::rename(partName, pdfName)) return fail(QStringLiteral("cannot write ") + pdfName);
  return 0;
}
