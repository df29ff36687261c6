/*
 * Builds the modal About box: a white panel with the program name, its purpose, a version line and
 * the maker's web address as a link, above a default OK button. The version text is filled in each
 * time the box is shown.
 */
#include "gui/help/about_box.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include "gui/help/help_system.h"

namespace pvo::gui {

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("About PV Orvano"));
  setModal(true);

  auto* panel = new QFrame(this);
  panel->setFrameShape(QFrame::StyledPanel);
  // Without auto-fill the panel would not paint the white Window colour set below.
  panel->setAutoFillBackground(true);
  QPalette pal = panel->palette();
  pal.setColor(QPalette::Window, Qt::white);
  pal.setColor(QPalette::WindowText, Qt::black);
  panel->setPalette(pal);

  auto* title = new QLabel(QStringLiteral("PV Orvano"), panel);
  QFont titleFont = title->font();
  // The title is drawn at 2.6 times the default point size, in red bold italics.
  titleFont.setPointSizeF(titleFont.pointSizeF() * 2.6);
  titleFont.setBold(true);
  titleFont.setItalic(true);
  title->setFont(titleFont);
  QPalette red = title->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  title->setPalette(red);
  title->setAlignment(Qt::AlignCenter);

  auto* purpose = new QLabel(tr("Photovoltaic System Analysis"), panel);
  purpose->setAlignment(Qt::AlignCenter);
  QFont purposeFont = purpose->font();
  purposeFont.setPointSizeF(purposeFont.pointSizeF() * 1.2);
  purpose->setFont(purposeFont);

  Version = new QLabel(panel);
  Version->setAlignment(Qt::AlignCenter);

  const QString address = QString::fromLatin1(kMakerWebAddress);
  auto* web =
      new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(address.toHtmlEscaped()), panel);
  web->setAlignment(Qt::AlignCenter);
  web->setTextInteractionFlags(Qt::TextBrowserInteraction);
  // Qt does not open the link itself; linkActivated passes it to the help system's openDocument.
  web->setOpenExternalLinks(false);
  connect(web, &QLabel::linkActivated, this, [](const QString& link) { openDocument(QUrl(link)); });

  auto* panelLayout = new QVBoxLayout(panel);
  panelLayout->setContentsMargins(24, 18, 24, 18);
  panelLayout->setSpacing(10);
  panelLayout->addWidget(title);
  panelLayout->addWidget(purpose);
  panelLayout->addWidget(Version);
  panelLayout->addWidget(web);

  auto* ok = new QPushButton(tr("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(panel);
  layout->addWidget(ok, 0, Qt::AlignHCenter);
  setSizeGripEnabled(false);
}

// The label is created empty in the constructor, so the box shows no version until this runs.
void TAboutBox::showEvent(QShowEvent* event) {
  // Built each time the box is shown.
  Version->setText(QStringLiteral("Version ") + QString::fromLatin1(kVersionText));
  QDialog::showEvent(event);
}

}  // namespace pvo::gui
