// The plot window's tab strip keeps the sizes it measured: its tabs must sit exactly where a
// plain tab bar puts them, after renames, a change of the current tab and a font change.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QTabBar>

#include "gui/plot/plot_tab_bar.h"

namespace pvo::gui {
namespace {

void expectSameTabs(const QTabBar& plain, const QTabBar& cached) {
  ASSERT_EQ(plain.count(), cached.count());
  for (int i = 0; i < plain.count(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(plain.tabRect(i), cached.tabRect(i));
  }
}

TEST(PlotTabBar, TabsSitWhereAPlainTabBarPutsThem) {
  QTabBar plain;
  PlotTabBar cached;
  for (QTabBar* bar : {&plain, static_cast<QTabBar*>(&cached)}) {
    bar->resize(600, 40);
    bar->show();
    // Repeated titles, as plots made one after another have.
    for (int i = 0; i < 12; ++i) bar->addTab(QStringLiteral("Plot %1").arg(i % 3 + 1));
  }
  expectSameTabs(plain, cached);

  for (QTabBar* bar : {&plain, static_cast<QTabBar*>(&cached)}) {
    bar->setTabText(4, QStringLiteral("Solar fraction against the array area"));
    bar->setCurrentIndex(7);
    bar->removeTab(0);
  }
  expectSameTabs(plain, cached);

  QFont bigger = plain.font();
  bigger.setPointSize(bigger.pointSize() + 6);
  plain.setFont(bigger);
  cached.setFont(bigger);
  QApplication::processEvents();
  expectSameTabs(plain, cached);
}

}  // namespace
}  // namespace pvo::gui
