#pragma once
// The plot window's tab strip: one tab per plot, named by the plot's title.
//
// A tab bar measures every tab again (through the style) each time a tab is added, so filling
// it with thousands of plots grows with the square of their number: about 8 s for 5000 plots.
// This one keeps the measured sizes, keyed by everything the measurement depends on (the text,
// the tab's place in the row and whether it is the current one), and measures again only when
// the font or the style changes.

#include <QHash>
#include <QSize>
#include <QString>
#include <QTabBar>

namespace pvo::gui {

class PlotTabBar : public QTabBar {
  Q_OBJECT

 public:
  explicit PlotTabBar(QWidget* parent = nullptr) : QTabBar(parent) {}

 protected:
  QSize tabSizeHint(int index) const override;
  void changeEvent(QEvent* event) override;

 private:
  struct Key {
    QString text;
    int place = 0;  // 0 the only tab, 1 the first, 2 between, 3 the last
    bool current = false;
    friend bool operator==(const Key&, const Key&) = default;
    friend size_t qHash(const Key& key, size_t seed = 0) {
      return qHashMulti(seed, key.text, key.place, key.current);
    }
  };
  mutable QHash<Key, QSize> sizes_;
};

}  // namespace pvo::gui
