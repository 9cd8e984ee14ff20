#pragma once
// The toolbar's image list: pictures by position, drawn by the program itself.
#include <QIcon>

namespace imagelist {

// The picture at a position of the list (1 upwards); positions 3 and 41 are the save button clean and with
// unsaved changes, 9 and 39 the compile button compiled and changed, 22 and 37 the trace button running and idle.
QIcon picture(int index);

// The program's own icon (its windows and the window manager's lists), drawn at the usual sizes.
QIcon programIcon();

}  // namespace imagelist
