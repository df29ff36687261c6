// Entry point of the GUI test executables: the widgets need a QApplication, and the tests run
// without a display on the offscreen platform.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "gui/widgets/msg_box.h"

int main(int argc, char** argv) {
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  // A message box that a test did not expect would wait for a click that never comes: it fails
  // the test at once instead (tests that expect boxes answer them with a responder of their own).
  pvo::gui::setMsgBoxResponder([](const pvo::gui::MsgBoxRequest& request) {
    ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
    return 1;
  });
  return RUN_ALL_TESTS();
}
