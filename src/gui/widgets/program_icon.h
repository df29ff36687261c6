#pragma once
// The program's icon: a sun above a tilted photovoltaic panel, drawn at run time.

#include <QIcon>

namespace pvo::gui {

QIcon programIcon();

}  // namespace pvo::gui
