#pragma once
// The help window: the help index, the topics as HTML pages from the help folder beside the
// program, a search box over the topics' titles and texts, and back and forward.

#include <QString>
#include <QWidget>
#include <vector>

class QLineEdit;
class QListWidget;
class QTextBrowser;
class QToolButton;

namespace pvo::gui {

class THelpWindow : public QWidget {
  Q_OBJECT

 public:
  /// `helpDir`: the folder holding index.html and the topic_<number>.html pages.
  explicit THelpWindow(const QString& helpDir, QWidget* parent = nullptr);

  /// Shows topic `topic`, or a short note when the program has no page for it.
  void showTopic(int topic);
  /// Shows the help index.
  void showIndex();
  /// Shows the manual (its HTML page in the help folder); false, showing nothing, when the page
  /// is missing.
  bool showManual();
  /// The topic shown (0: the index, the manual or the note of a missing topic).
  int currentTopic() const;
  /// Topics whose title or text holds every word of `query` (case ignored): title matches
  /// first, each group by topic number. Empty for a blank query.
  std::vector<int> search(const QString& query) const;
  /// The title of a topic as the index lists it ("" when there is no such topic).
  QString topicTitle(int topic) const;

  QTextBrowser* browser() const { return Browser; }
  QLineEdit* searchEdit() const { return SearchEdit; }
  QListWidget* resultList() const { return ResultList; }
  QToolButton* backButton() const { return BackBtn; }
  QToolButton* forwardButton() const { return ForwardBtn; }

 private:
  struct Topic {
    int number = 0;
    QString title;
    QString text;  // plain text, for the search
  };
  void loadTopics();
  void runSearch();
  void bringUp();

  QString helpDir_;
  std::vector<Topic> topics_;
  QLineEdit* SearchEdit;
  QListWidget* ResultList;
  QTextBrowser* Browser;
  QToolButton *BackBtn, *ForwardBtn, *IndexBtn;
};

}  // namespace pvo::gui
