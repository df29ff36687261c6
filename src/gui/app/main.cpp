// PV Orvano: the desktop program.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("PV Orvano"));
  return 0;
}
