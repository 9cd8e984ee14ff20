/*
 * Reads and writes the system clipboard's text through Qt; without an application object a read
 * gives empty text and a write is dropped.
 */
#include "globaldata/clipboardtext.h"

#include <QClipboard>
#include <QGuiApplication>

namespace globaldata {

QString clipboardText() {
    if (!qGuiApp) return {};
    const QClipboard* clipboard = QGuiApplication::clipboard();
    return clipboard ? clipboard->text() : QString();
}

void setClipboardText(const QString& text) {
    if (!qGuiApp) return;
    if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
}

}  // namespace globaldata
