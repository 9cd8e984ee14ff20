#pragma once
// What the edit controllers' files share and nothing outside them uses.
#include <QMap>
#include <QString>

#include "ports/popupmenuport.h"

namespace Moduleedita {

// The module's menu spec itself, which the task list loader may change in place ("44" becoming "XX").
QString& menuSpecText();
// The task popup's item arrays.
QMap<QString, PopupArray>& taskPopupArrays();
// The task popup as designed, with no pick pending (program start).
void resetTaskPopup();
// The application popup as designed, no pick pending, the interface-menu flag clear (program start).
void resetAppView();

}  // namespace Moduleedita
