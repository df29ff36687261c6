// Builds the help beside the program from the Markdown in docs/:
//   docs/help/<number>.md  ->  help/topic_<number>.html, and help/index.html listing them all
//   docs/manual/*.md       ->  help/manual.html and PVORVANO_MANUAL.PDF (drawn with Qt's text
//                              layout from the same HTML, the input-parameter topics appended)
// Usage: pvorvano-helpbuild DOCS_DIR BIN_DIR. Runs without a display (offscreen platform).

#include <cmark.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QTextStream>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "core/help/help_topics.h"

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
  QString group;
  for (const auto& [number, topic] : topics) {
    if (groupOf(number) != group) {
      if (!group.isEmpty()) index += QStringLiteral("</ul>\n");
      group = groupOf(number);
      index += QStringLiteral("<h2>%1</h2>\n<ul>\n").arg(group);
    }
    index += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                 .arg(QString::fromStdString(pvo::help::topicFileName(number)),
                      topic.first.toHtmlEscaped());
  }
  index += QStringLiteral("</ul>\n");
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
  if (!writeFile(manualName, page(QStringLiteral("PV Orvano Manual"), manualHtml, true)))
    return fail(QStringLiteral("cannot write ") + manualName);

  const QString pdfName = bin.filePath(QString::fromLatin1(pvo::help::kManualFileName));
  const QString partName = pdfName + QStringLiteral(".part");
  {
    QPdfWriter writer(partName);
    writer.setTitle(QStringLiteral("PV Orvano Manual"));
    writer.setCreator(QStringLiteral("PV Orvano"));
    writer.setResolution(300);
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 16, 18, 16), QPageLayout::Millimeter));
    QTextDocument document;
    document.setDefaultStyleSheet(QString::fromLatin1(kStyle));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    document.setHtml(page(QStringLiteral("PV Orvano Manual"), manualHtml, false));
    document.print(&writer);
  }
  QFile::remove(pdfName);
  if (!QFile::rename(partName, pdfName)) return fail(QStringLiteral("cannot write ") + pdfName);
  return 0;
}
