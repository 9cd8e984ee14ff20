#pragma once
// The main window's fixed context popups (mnuTskEdicore, mnuAppEdicore) as the edit controllers show them: the
// controllers describe every item array of the popup (captions, visibility, ticks, tags, items loaded beyond the
// design) and the main window shows the popup so at the mouse position. A pick reaches the menu dispatcher
// through the main window's click handlers while the popup is open; the call returns once it has closed.
#include <QList>
#include <QMap>
#include <QString>

#include "ports/port.h"

// One item of a popup's item array.
struct PopupItem {
    int number = 0;   // help-context number; 0 for separators and list entries
    QString caption;  // exactly as the controllers wrote it; "-" a separator line
    bool visible = true;
    bool checked = false;
    QString tag;
    bool separator() const { return caption == QLatin1String("-"); }
    bool operator==(const PopupItem&) const = default;
};
using PopupArray = QList<PopupItem>;

class PopupMenuPort {
public:
    virtual ~PopupMenuPort() = default;
    // Shows the popup title with its item arrays (by array name: "mnuTskEdicores", "mnuTskEdicorvars" ...) and
    // returns when it has closed.
    virtual void popupMenu(const QString& title, const QMap<QString, PopupArray>& arrays) = 0;

    // Without the main window nothing is shown and nothing is picked.
    static PopupMenuPort& nullImpl();
};

inline PopupMenuPort& popupMenus() { return Port<PopupMenuPort>::get(); }
