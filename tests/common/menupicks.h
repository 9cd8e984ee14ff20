#pragma once
// Scripted picks of a user in the program's own menus and property sheets, for tests that drive whole edits.
#include <gtest/gtest.h>

#include <functional>

#include "editcontrol/moduleedita.h"
#include "ports/editmenuport.h"
#include "ports/propport.h"
#include "propsheets/formprop_logic.h"

namespace menupicks {

// A click on the visible item of a task-view popup array whose caption, blanks simplified, is the given one: the
// pick goes to the task view's menu executor. Fails the test when the popup shows no such item.
inline std::function<void()> captionPick(const QString& array, const QString& caption) {
    return [array, caption] {
        const PopupArray& items = Moduleedita::taskPopup().value(array);
        for (int i = 0; i < items.size(); ++i) {
            if (!items.at(i).visible || items.at(i).caption.simplified() != caption) continue;
            editMenus().Menutarea(array.mid(6), i, QString());  // "mnuTsk" and the word of its picks
            return;
        }
        ADD_FAILURE() << "no " << caption.toStdString() << " in " << array.toStdString();
    };
}

// The property window's entry reaching the sheets' logic.
class LogicSheets final : public PropPort {
public:
    explicit LogicSheets(FormpropLogic& p) : m_prop(p) {}
    QString Propcontrol(const QString& kind, const QString& argument) override {
        return m_prop.Propcontrol(kind, argument);
    }

private:
    FormpropLogic& m_prop;
};

}  // namespace menupicks
