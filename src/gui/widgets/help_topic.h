#pragma once
// Help topic numbers carried by menu items: the frame sets each item's topic from its menu
// table, and F1 on an open menu shows the topic of the item under the mouse.

class QAction;

namespace pvo::gui {

/// The help topic of a menu item (0: none).
int helpTopicOf(const QAction* item);
/// Gives a menu item its help topic.
void setHelpTopic(QAction* item, int topic);

}  // namespace pvo::gui
