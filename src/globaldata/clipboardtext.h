#pragma once
// The system clipboard's text, as the table sheets paste and copy it ("" and nothing without a window system).
#include <QString>

namespace globaldata {

QString clipboardText();
void setClipboardText(const QString& text);

}  // namespace globaldata
