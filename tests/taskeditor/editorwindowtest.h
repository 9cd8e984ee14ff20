#pragma once
// The program's editor window on a screen, over the application a test has read, with the controllers, a simulator
// fake and a popup port that picks a menu item by its caption, as the other subsystems reach them.
#include <QMap>
#include <QString>

#include <memory>

#include "editcontrol/editcontrollers.h"
#include "ports/editmenuport.h"
#include "ports/popupmenuport.h"
#include "store/filestest.h"
#include "taskeditor/editorcanvas.h"
#include "taskeditor/editorfakes.h"
#include "taskeditor/editortest.h"
#include "taskeditor/ui/formedit.h"

namespace editortest {

// A click on the visible item of the application popup with the given caption, as the main window's click handler
// reaches the menu dispatcher while the popup is open.
class PickingPopups : public PopupMenuPort {
public:
    QString caption;
    void popupMenu(const QString&, const QMap<QString, PopupArray>& arrays) override {
        const PopupArray& items = arrays.value(QStringLiteral("mnuAppEdicores"));
        for (int i = 0; i < items.size(); ++i)
            if (items.at(i).visible && items.at(i).caption == caption) {
                editMenus().Menuaplicacion(QStringLiteral("Edicores"), i);
                return;
            }
        ADD_FAILURE() << "the menu offers no " << caption.toStdString();
    }
};

class EditorWindowTest : public FilesTest {
protected:
    // The editor window, sized to the screen, loading the application the core holds.
    void showEditor(const Screen& screen) {
        editor = std::make_unique<Editor>();
        editor->form.setPause([](int) {});
        editor->form.resize(screen.width, screen.height);
        editor->form.show();
        editor->form.Controledit(QStringLiteral("LOAD"), QString());
    }
    EditorCanvas& view() { return editor->form.view(); }
    // A right click on a point of the canvas, then a click on the menu's item with that caption.
    void pick(QPointF at, const QString& caption) {
        Formedit& form = editor->form;
        form.Picturecontrol(QStringLiteral("MOVE"), 0, at.x(), at.y(), 0);
        popups.caption = caption;
        form.Picturecontrol(QStringLiteral("DOWN"), 2, at.x(), at.y(), 0);
        form.Picturecontrol(QStringLiteral("MSUP"), 2, at.x(), at.y(), 0);
    }

    FakeSimulators simulators;
    PortGuard<SimulatorPort> simulatorGuard{&simulators};
    EditControllers controllers;
    PickingPopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    struct Editor {
        Formedit form;
        PortGuard<EditorPort> guard{&form};
    };
    std::unique_ptr<Editor> editor;
};

}  // namespace editortest
