/*
 * Caches tab size hints: QTabBar measures each key only once, and font or style changes clear the
 * cache.
 */
#include "gui/plot/plot_tab_bar.h"

#include <QEvent>

namespace pvo::gui {

QSize PlotTabBar::tabSizeHint(int index) const {
  const int last = count() - 1;
  // With tabs 0..4, tab 0 gets 1, tabs 1..3 get 2 and tab 4 gets 3; a lone tab gets 0.
  const int place = last == 0 ? 0 : index == 0 ? 1 : index < last ? 2 : 3;
  const Key key{tabText(index), place, index == currentIndex()};
  const auto known = sizes_.constFind(key);
  if (known != sizes_.constEnd()) return *known;
  const QSize size = QTabBar::tabSizeHint(index);
  sizes_.insert(key, size);
  return size;
}

void PlotTabBar::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) sizes_.clear();
  QTabBar::changeEvent(event);
}

}  // namespace pvo::gui
