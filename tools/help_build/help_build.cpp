// Builds the help beside the program from the Markdown in docs/:
//   docs/help/<number>.md  ->  help/topic_<number>.html, and help/index.html listing them all
//   docs/manual/*.md       ->  help/manual.html and PVORVANO_MANUAL.PDF (drawn with Qt's text
//                              layout from the same HTML, the input-parameter topics appended:
//                              a title page, the contents with page numbers, each chapter on a
//                              new page, page numbers at the foot; with libqpdf an outline
//                              of the chapters and their sections)
// Usage: pvorvano-helpbuild DOCS_DIR BIN_DIR. Runs without a display (offscreen platform).

#include <cmark.h>

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#if PVORVANO_HAVE_QPDF
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#endif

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

/// The style of the printed manual: the help's. Code lines are not wrapped by the layout, which
/// would break them at hyphens and slashes as well as at spaces; protectCode breaks them.
const char* const kPrintStyle = "pre { white-space: pre; }";

// ---- code in the printed manual ------------------------------------------------------------
//
// Qt's layout breaks a line at every break opportunity of Unicode's line breaking, inside code
// too: "--add-plot" could end a line with "--add-" and a code line could be wrapped at a slash.
// In the printed manual, code breaks at spaces only. A word of inline code that could break
// elsewhere is therefore laid out as one inline object (drawn as its text, so it still copies
// and searches as written); a code line wider than the page is broken at its last space that
// fits, or where it must when it has none, and the break is shown by a continuation mark drawn
// as lines, not as a character, so that copied text holds nothing for it.

/// The inline objects of the printed manual.
constexpr int kCodeWordObject = QTextFormat::UserObject + 1;   // a word of inline code
constexpr int kContinuedObject = QTextFormat::UserObject + 2;  // the mark of a broken line
/// The text of a kCodeWordObject.
constexpr int kCodeWordText = QTextFormat::UserProperty + 1;

/// The font an inline object is laid out in: its format's, completed by the document's.
QFont objectFont(const QTextDocument* document, const QTextFormat& format) {
  return format.toCharFormat().font().resolve(document->defaultFont());
}

class CodeObjects : public QObject, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)

 public:
  using QObject::QObject;

  QSizeF intrinsicSize(QTextDocument* document, int, const QTextFormat& format) override {
    const QFontMetricsF metrics(objectFont(document, format),
                                document->documentLayout()->paintDevice());
    const QString text =
        format.type() == QTextFormat::CharFormat && format.objectType() == kCodeWordObject
            ? format.stringProperty(kCodeWordText)
            : QStringLiteral("M");
    return {metrics.horizontalAdvance(text), metrics.ascent()};
  }

  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                  const QTextFormat& format) override {
    painter->save();
    const QFont font = objectFont(document, format);
    if (format.objectType() == kCodeWordObject) {
      painter->setFont(font);
      painter->setPen(Qt::black);
      painter->drawText(QPointF(rect.left(), rect.bottom()), format.stringProperty(kCodeWordText));
    } else {
      // A hooked arrow: down from the top right, then left to the arrowhead.
      const QFontMetricsF metrics(font, painter->device());
      const qreal w = rect.width();
      const qreal right = rect.left() + 0.8 * w;
      const qreal left = rect.left() + 0.15 * w;
      const qreal top = rect.bottom() - 0.75 * rect.height();
      const qreal y = rect.bottom() - 0.2 * metrics.xHeight();
      const qreal head = 0.3 * w;
      QPen pen(QColor(0x40, 0x40, 0x40));
      pen.setWidthF(std::max<qreal>(1, 0.1 * w));
      pen.setCapStyle(Qt::RoundCap);
      pen.setJoinStyle(Qt::RoundJoin);
      painter->setPen(pen);
      painter->setRenderHint(QPainter::Antialiasing);
      QPainterPath path;
      path.moveTo(right, top);
      path.lineTo(right, y);
      path.lineTo(left, y);
      path.moveTo(left + head, y - head);
      path.lineTo(left, y);
      path.lineTo(left + head, y + head);
      painter->drawPath(path);
    }
    painter->restore();
  }
};

/// Whether Qt's layout could break `word` other than at a space: after anything but a letter
/// or a digit it may.
bool breaksInside(const QString& word) {
  for (const QChar c : word)
    if (!c.isLetterOrNumber()) return true;
  return false;
}

bool isCodeFormat(const QTextCharFormat& format) {
  return format.fontFixedPitch() ||
         format.fontFamilies().toStringList().contains(QStringLiteral("monospace"));
}

/// Lays out the words of inline code that Qt could break as unbreakable objects, and breaks
/// the code lines wider than the text at spaces, each break shown by a continuation mark.
void protectCode(QTextDocument& document) {
  QPaintDevice* device = document.documentLayout()->paintDevice();
  struct Edit {
    int position = 0;
    int length = 0;
    QTextCharFormat format;
    QString text;  // inserted after the object (a code line's continuation)
  };
  std::vector<Edit> edits;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.blockFormat().nonBreakableLines()) {
      // A code block: the columns that fit in the text width, less one for the mark.
      const QTextCharFormat first =
          block.begin().atEnd() ? block.charFormat() : block.begin().fragment().charFormat();
      const QFontMetricsF metrics(first.font().resolve(document.defaultFont()), device);
      const qreal width = document.pageSize().width() - block.blockFormat().leftMargin() -
                          block.blockFormat().rightMargin() - 2 * document.documentMargin();
      const int columns = std::max(
          8, static_cast<int>(std::floor(width / metrics.horizontalAdvance(QLatin1Char('M')))) - 1);
      const QString text = block.text();
      int lineStart = 0;
      while (lineStart <= text.size()) {
        int lineEnd = text.indexOf(QChar::LineSeparator, lineStart);
        if (lineEnd < 0) lineEnd = static_cast<int>(text.size());
        QString indent;
        while (lineStart + indent.size() < lineEnd && text.at(lineStart + indent.size()) == u' ' &&
               indent.size() < columns / 2)
          indent += u' ';
        // A continuation is indented two columns more than its line.
        const int continuedPrefix = static_cast<int>(indent.size()) + 2;
        int segment = lineStart;
        int prefix = 0;  // columns before the segment's text on its printed line
        while (prefix + (lineEnd - segment) > columns) {
          const int room = columns - prefix;  // text columns, the mark's column aside
          const int floor =
              segment + (prefix == 0 ? static_cast<int>(indent.size()) : 0);  // not in the indent
          int cut = -1;
          for (int at = segment + room - 1; at > floor; --at) {
            if (text.at(at) == u' ') {
              cut = at + 1;
              break;
            }
          }
          if (cut < 0) cut = segment + room;  // no space: a hard break
          QTextCharFormat mark = first;
          mark.setObjectType(kContinuedObject);
          edits.push_back({block.position() + cut, 0, mark,
                           QString(QChar::LineSeparator) + indent + QStringLiteral("  ")});
          segment = cut;
          prefix = continuedPrefix;
        }
        lineStart = lineEnd + 1;
      }
      continue;
    }
    // Headings keep their text: the contents and the outline are made from it.
    if (block.blockFormat().headingLevel() > 0) continue;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!isCodeFormat(fragment.charFormat())) continue;
      const QString text = fragment.text();
      int at = 0;
      while (at < text.size()) {
        while (at < text.size() && text.at(at).isSpace()) ++at;
        int end = at;
        while (end < text.size() && !text.at(end).isSpace()) ++end;
        const QString word = text.mid(at, end - at);
        if (!word.isEmpty() && breaksInside(word)) {
          QTextCharFormat object = fragment.charFormat();
          object.setObjectType(kCodeWordObject);
          object.setProperty(kCodeWordText, word);
          edits.push_back({fragment.position() + at, static_cast<int>(word.size()), object, {}});
        }
        at = end;
      }
    }
  }
  // From the end, so that the positions of the edits still to come stay valid.
  std::sort(edits.begin(), edits.end(),
            [](const Edit& a, const Edit& b) { return a.position > b.position; });
  QTextCursor cursor(&document);
  cursor.beginEditBlock();
  for (const Edit& edit : edits) {
    cursor.setPosition(edit.position);
    cursor.setPosition(edit.position + edit.length, QTextCursor::KeepAnchor);
    QTextCharFormat plain = edit.format;
    plain.setObjectType(QTextFormat::NoObject);
    plain.clearProperty(kCodeWordText);
    if (!edit.text.isEmpty()) cursor.insertText(edit.text, plain);
    cursor.setPosition(edit.position);
    cursor.setPosition(edit.position + edit.length, QTextCursor::KeepAnchor);
    cursor.insertText(QString(QChar::ObjectReplacementCharacter), edit.format);
  }
  cursor.endEditBlock();
}

/// A heading of the manual and the page it starts on.
struct Heading {
  int level = 0;
  QString title;
  int page = 0;   // 1-based page of the PDF file
  qreal top = 0;  // its top on that page, from the top of the text area [device px]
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
  auto* objects = new CodeObjects(&document);
  document.documentLayout()->registerHandler(kCodeWordObject, objects);
  document.documentLayout()->registerHandler(kContinuedObject, objects);
  protectCode(document);
}

/// The top of `block`'s first line in `document` [device px, from the document's top].
qreal topOf(const QTextDocument& document, const QTextBlock& block) {
  const QTextLayout* layout = block.layout();
  qreal y = document.documentLayout()->blockBoundingRect(block).top();
  if (layout != nullptr && layout->lineCount() > 0)
    y = layout->position().y() + layout->lineAt(0).y();
  return y;
}

/// The index (0-based) of the page of `document` on which `block` begins.
int pageOf(const QTextDocument& document, const QTextBlock& block) {
  return static_cast<int>(std::floor(topOf(document, block) / document.pageSize().height()));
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
    const int page = pageOf(document, block);
    headings.push_back({level, title, firstPage + page,
                        topOf(document, block) - page * document.pageSize().height()});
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

/// Where the manual's outline entries point: each heading's page and the height of its top on
/// it in PDF points from the page's foot.
struct OutlineEntry {
  int level = 0;
  QString title;
  int page = 0;    // 1-based
  double top = 0;  // [pt] from the foot of the page
};

/// Writes the manual to `fileName`: a title page; the contents, listing each chapter and its
/// sections with the page it starts on; the chapters, each from the top of a new page. Every
/// page after the title has its number at the foot, the number a PDF viewer shows for it.
/// `outline` receives the contents and the headings, for the PDF's bookmarks.
bool writeManualPdf(const QString& fileName, const QString& manualHtml,
                    std::vector<OutlineEntry>& outline) {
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
  // Device pixels to PDF points, from the top of the text area.
  const QPageLayout layout = writer.pageLayout();
  const double pagePoints = layout.fullRectPoints().height();
  const double areaTop = layout.paintRectPoints().top();
  const double pointsPerPixel = 72.0 / writer.resolution();
  outline = {{1, QStringLiteral("Contents"), 2, pagePoints - areaTop}};
  for (const Heading& h : headings)
    outline.push_back({h.level, h.title, h.page, pagePoints - areaTop - h.top * pointsPerPixel});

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

#if PVORVANO_HAVE_QPDF
/// Rewrites the PDF `from` as `to` with an outline (the bookmarks a PDF viewer lists beside the
/// pages): the contents and each chapter, its sections below it, each opening its page at the
/// heading. Qt's PDF writer makes no outline; libqpdf adds the outline's objects to the file.
bool addOutline(const QString& from, const QString& to, const std::vector<OutlineEntry>& entries) {
  try {
    QPDF pdf;
    const QByteArray fromName = from.toLocal8Bit();
    pdf.processFile(fromName.constData());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    QPDFObjectHandle root =
        pdf.makeIndirectObject(QPDFObjectHandle::parse("<< /Type /Outlines >>"));
    // Links each item's /Parent, /Prev and /Next and its parent's /First, /Last and /Count.
    struct Level {
      QPDFObjectHandle parent;
      QPDFObjectHandle last;
      int count = 0;
    };
    const auto close = [](Level& level, bool open) {
      if (level.count == 0) return;
      level.parent.replaceKey("/Count",
                              QPDFObjectHandle::newInteger(open ? level.count : -level.count));
    };
    std::vector<Level> levels{{root, QPDFObjectHandle(), 0}};
    for (const OutlineEntry& entry : entries) {
      if (entry.page < 1 || entry.page > static_cast<int>(pages.size())) return false;
      const std::size_t depth = entry.level <= 1 ? 1 : 2;
      while (levels.size() > depth) {
        close(levels.back(), false);  // a chapter's sections are shown when it is opened
        levels.pop_back();
      }
      if (levels.size() < depth) {
        if (!levels.back().last.isInitialized()) return false;  // a section before any chapter
        levels.push_back({levels.back().last, QPDFObjectHandle(), 0});
      }
      Level& level = levels.back();
      QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
      item.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(entry.title.toStdString()));
      item.replaceKey("/Parent", level.parent);
      item.replaceKey("/Dest",
                      QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
                          pages[static_cast<std::size_t>(entry.page - 1)].getObjectHandle(),
                          QPDFObjectHandle::newName("/XYZ"), QPDFObjectHandle::newNull(),
                          QPDFObjectHandle::newReal(entry.top, 2), QPDFObjectHandle::newNull()}));
      if (level.last.isInitialized()) {
        item.replaceKey("/Prev", level.last);
        level.last.replaceKey("/Next", item);
      } else {
        level.parent.replaceKey("/First", item);
      }
      level.parent.replaceKey("/Last", item);
      level.last = item;
      ++level.count;
    }
    while (levels.size() > 1) {
      close(levels.back(), false);
      levels.pop_back();
    }
    close(levels.back(), true);
    pdf.getRoot().replaceKey("/Outlines", root);
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
    // The writer keeps the name's pointer and opens the file in write(): the bytes must outlive it.
    const QByteArray toName = to.toLocal8Bit();
    QPDFWriter writer(pdf, toName.constData());
    writer.write();
    return true;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "pvorvano-helpbuild: outline: %s\n", e.what());
    return false;
  }
}
#endif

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
  std::vector<OutlineEntry> outline;
  if (!writeManualPdf(partName, manualHtml, outline))
    return fail(QStringLiteral("cannot write ") + partName);
#if PVORVANO_HAVE_QPDF
  const QString outlinedName = pdfName + QStringLiteral(".outlined");
  if (!addOutline(partName, outlinedName, outline))
    return fail(QStringLiteral("cannot add the outline to ") + partName);
  QFile::remove(partName);
  if (!QFile::rename(outlinedName, partName))
    return fail(QStringLiteral("cannot write ") + partName);
#endif
  QFile::remove(pdfName);
  if (!QFile::rename(partName, pdfName)) return fail(QStringLiteral("cannot write ") + pdfName);
  return 0;
}

#include "help_build.moc"
