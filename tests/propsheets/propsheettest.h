#pragma once
// Helpers of the property-sheet tests: timers ticked by hand, a view that records what the logic tells the
// window, and a table of sheet procedures that records every call.
#include <gtest/gtest.h>

#include <QDir>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <ostream>

#include "common/testenv.h"
#include "platform/ansicodec.h"
#include "platform/modulegral_folders.h"
#include "propsheets/formprop_logic.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace proptest {

// A temporary work folder, so that the error log can be written and read.
class WorkFolder {
public:
    WorkFolder() : m_guard(m_dir.path(), QString()) { QDir().mkpath(m_dir.path() + QStringLiteral("/Bin")); }
    QString errorLog() const {
        return ansi::decode(testenv::readBytes(m_dir.path() + QStringLiteral("/Bin/AppErr.log")));
    }

private:
    QTemporaryDir m_dir;
    Modulegral::FolderOverride m_guard;
};

// Timers that never run by themselves: tests tick them.
class ManualTimers : public SheetTimers {
public:
    std::map<int, int> running;  // id -> interval
    QStringList log;
    void start(int id, int ms) override {
        running[id] = ms;
        log << QStringLiteral("start %1 %2").arg(id).arg(ms);
    }
    void stop(int id) override {
        if (running.erase(id)) log << QStringLiteral("stop %1").arg(id);
    }
    bool isRunning(int id) const override { return running.count(id) > 0; }
    int interval(int id) const { return running.count(id) ? running.at(id) : 0; }
};

// Records the window calls; places grid cells unscrolled.
class RecordingView : public FormpropView {
public:
    QStringList calls;
    bool shown = false;
    bool covered = false;
    QString caption;
    QList<sheet::MenuItemState> menu;
    std::function<void()> onPopup;  // chooses an item, as the user would

    void showWindow() override {
        shown = true;
        calls << QStringLiteral("show");
    }
    void hideWindow() override {
        shown = false;
        calls << QStringLiteral("hide");
    }
    void setCaption(const QString& title) override { caption = title; }
    void setCovered(bool c) override {
        covered = c;
        calls << (c ? QStringLiteral("cover") : QStringLiteral("uncover"));
    }
    void focusSink() override { calls << QStringLiteral("focus"); }
    void sheetStarted() override { calls << QStringLiteral("started"); }
    void rowPlaced(SheetKind, int) override {}
    void rowChanged(SheetKind, int) override {}
    void visibilityChanged() override {}
    void gridEditorChanged(int) override {}
    void popupMenu(const QList<sheet::MenuItemState>& items) override {
        menu = items;
        calls << QStringLiteral("popup");
        if (onPopup) onPopup();
    }
};

// Sheet procedures that record "Name|message|argument" and may run an action.
class Procedures {
public:
    QStringList calls;
    void add(FormpropLogic& logic, const QString& name,
             std::function<void(const QString&, const QString&)> action = nullptr) {
        logic.registerProcedure(name, [this, name, action](const QString& m, const QString& a) {
            calls << name + QLatin1Char('|') + m + QLatin1Char('|') + a;
            if (action) action(m, a);
        });
    }
};

}  // namespace proptest
