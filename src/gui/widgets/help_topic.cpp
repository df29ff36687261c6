/*
 * Keeps a menu item's help topic in a dynamic property of its QAction.
 */
#include "gui/widgets/help_topic.h"

#include <QAction>
#include <QVariant>

namespace pvo::gui {
namespace {
constexpr const char* kHelpTopicProperty = "helpTopic";
}  // namespace

int helpTopicOf(const QAction* item) {
  // A null item or an unset property gives 0.
  return item != nullptr ? item->property(kHelpTopicProperty).toInt() : 0;
}

void setHelpTopic(QAction* item, int topic) {
  item->setProperty(kHelpTopicProperty, topic);
}

}  // namespace pvo::gui
