/*
 * Sets up a sheet test in memory: fakes stand in for the ports, a store holds the fixture
 * application, and the sheets run on the window's logic. A test opens a sheet, changes its rows
 * through the logic and applies or accepts it. It then compares the lists of calls kept by the
 * fakes, or the lines that differ from a copy of the text taken at the start. Helpers that edit
 * the application beforehand renew that copy, so that their own edits do not count as changes made
 * by the sheet.
 */
#pragma once
// Helpers of the settings sheet tests: a fixture application in its own store, the sheets on the window's logic
// with recording ports, a recording Modbus service, web source and folder list, and the lines a sheet changed.
#include <QMap>
#include <QStringList>

#include <functional>

#include "common/fakes.h"
#include "ports/commport.h"
#include "ports/mainwindowport.h"
#include "ports/port.h"
#include "propsheets/settingsheets.h"
#include "propsheets/sheet_examples.h"
#include "propsheets/websource.h"
#include "propsheettest.h"
#include "store/classcore.h"
#include "store/modulegral.h"

namespace sheettest {

// The library's function definitions the function call sheet reads.
inline QString libraryResources() {
    // Each record is one line, although it is written here as several literals that the compiler
    // joins, so a line break belongs only at the end of a record. In the first record \\n gives a
    // backslash and an n, not a line break. The second leaves several fields empty.
    return QStringLiteral(
        "<RSC>\r\n<FNH>\r\n"
        "<:Fija>Fija|Fijar un valor|||:INP,tx|CTE002/0/255/1|:SYB|:VRI###,tx|CTE002/0/100/1/&Uno;Dos||"
        "Entrada|Valor|Comparación|Tabla|Número||Primer párrafo|Segundo párrafo|Uno\\nDos\r\n"
        "<:LcdVis_3>LcdVis_3|Visualizar|||:VRI###,tx|:MDV,tx|CTE002/0/31/1||||Destino|Modo|Posición||||"
        "Muestra un valor||\r\n"
        "</FNH>\r\n</RSC>");
}

// Records the Modbus words; answers the port status, the rate, the write and the scan image it is given.
class FakeComm final : public CommPort {
public:
    QStringList calls;
    QString status = QStringLiteral("CERRADO");
    QString rate = QStringLiteral(" 19200");
    QString writeAnswer = QStringLiteral("4");
    QString image;

    QString Commcontrol(const QString& word, const QString& argument, QObject*) override {
        // These entries carry the name of the call in front, which tells them from the entries of
        // Modbuscontrol, where the word comes first.
        calls << QStringLiteral("Commcontrol|") + word + QLatin1Char('|') + argument;
        return {};
    }
    QString Modbuscontrol(const QString& word, const QString& argument, QObject*, const QString& mode) override {
        // Status and image are answered before anything is recorded, so however often a sheet asks
        // for them, calls is the same.
        if (word == QLatin1String("ESTADO")) return status;
        if (word == QLatin1String("LECTURA")) return image;
        // The mode is added only when there is one, so an entry has two or three parts.
        calls << word + QLatin1Char('|') + argument + (mode.isEmpty() ? QString() : QLatin1Char('|') + mode);
        if (word == QLatin1String("READBAUD")) return rate;
        // The rate is kept with a leading space, in the form of the starting value, so a later
        // READBAUD answers what was set.
        if (word == QLatin1String("SETBAUD")) rate = QLatin1Char(' ') + argument;
        if (word == QLatin1String("ENVIA")) return writeAnswer;
        return {};
    }
    QString AdminPuerto(const QString&, int) override { return {}; }
    void AdminCommenu(const QString&, int) override {}
    void Instaladriver(const QString&) override {}
    int Checkrts() override { return 0; }
    void setCheckrts(int) override {}
    int Checkdtr() override { return 0; }
    void setCheckdtr(int) override {}
};

// Answers each file name from a table; records every fetch.
class FakeWeb final : public sheet::WebSource {
public:
    QMap<QString, sheet::WebAnswer> files;
    QStringList fetched;
    sheet::WebAnswer fetch(const QString& fileName) override {
        // Recorded before the lookup, so a fetch of a name that is not in the table is seen too.
        // Such a name gets a default WebAnswer.
        fetched << fileName;
        return files.value(fileName);
    }
    QString siteName() const override { return QStringLiteral("www.ejemplo.test"); }
    void serve(const QString& name, const QByteArray& body) {
        files[name] = sheet::WebAnswer{sheet::WebAnswer::Status::Ok, body};
    }
};

// Showing a folder also makes it the current one; hiding leaves it current. A test can write to
// current to act as a user who picks another folder.
class FakeFolders final : public sheet::FolderListView {
public:
    QStringList calls;
    QString current;
    void showList(const QString& folder) override {
        calls << QStringLiteral("show|") + folder;
        current = folder;
    }
    QString currentFolder() const override { return current; }
    void hideList() override { calls << QStringLiteral("hide"); }
};

class FakeMain final : public MainWindowPort {
public:
    QString appName = QStringLiteral("Demo.Kvr");
    QString exampleDir;
    QStringList calls;
    QString GetAppname() override { return appName; }
    QString GetDirname() override { return {}; }
    QString GetLibDir() override { return {}; }
    void RetardoCore(int) override {}
    void Identview(int, int) override {}
    QString GetExampleDir() override { return exampleDir; }
    // The new folder is recorded but not stored, so GetExampleDir keeps answering exampleDir until
    // the test changes it.
    void SetExampleDir(const QString& name) override { calls << QStringLiteral("SetExampleDir|") + name; }
};

// The fixture application (its trace map rebuilt as a load does) and the settings sheets on a window's logic.
class SheetRig {
public:
    // The application and library texts go in before LoadTask, and the trace map is rebuilt after
    // it. The copy in original is taken last, so that changes the loading makes to the text are
    // not reported by changes(). The indicator calls made so far are dropped for the same reason.
    SheetRig() {
        logic.setTimers(&timers);
        logic.setView(&view);
        store.setCoreText(ansi::readFile(testenv::fixture(QStringLiteral("propsheets/settings.app"))).text);
        Classcore::LibraryTexts library;
        library.rsc = libraryResources();
        store.setLibraryTexts(library);
        store.LoadTask(23);
        store.Actualizatrazados();
        original = store.coreText();
        indicators.calls.clear();
    }

    void open(const QString& kind, const QString& argument = QString()) { logic.Propcontrol(kind, argument); }
    // Goes through the window's fixed button by its caption, as a user's click does, rather than
    // calling the logic's Aplicarhoja directly.
    void apply() { logic.fixedButton(QStringLiteral("Aplicar")); }
    void accept() { logic.fixedButton(QStringLiteral("Aceptar")); }
    void cancel() { logic.fixedButton(QStringLiteral("Cancelar")); }
    QString read(const char* kind, const char* alias, const QString& request = QString()) {
        return logic.Leecontrol(QLatin1String(kind), QLatin1String(alias), request);
    }
    void set(const char* kind, const char* alias, const QString& value) {
        logic.Asignacontrol(QLatin1String(kind), QLatin1String(alias), value);
    }
    // The row of a kind registered under an alias, as the window shows it.
    int index(const char* kind, const char* alias) const {
        const QString& registry = logic.Registrocontroles();
        // The equals sign and the semicolon make the whole name match, so alias t does not find
        // one that merely begins with t. The two characters before the equals sign are the row:
        // 07=VAL.t; gives 7. A name that is not registered gives -1.
        const int at = static_cast<int>(registry.indexOf(QLatin1Char('=') + QLatin1String(kind) + QLatin1Char('.') +
                                                         QLatin1String(alias) + QLatin1Char(';')));
        return at < 2 ? -1 : registry.mid(at - 2, 2).toInt();
    }
    // The lines of the application that differ from the fixture, as they stand now.
    QStringList changes() const {
        const QStringList before = original.split(QStringLiteral("\r\n"));
        const QStringList after = store.coreText().split(QStringLiteral("\r\n"));
        QStringList changed;
        for (int i = 0; i < after.size(); ++i)
            if (i >= before.size() || before.at(i) != after.at(i)) changed << after.at(i);
        if (after.size() < before.size()) changed << QStringLiteral("(lines removed)");
        return changed;
    }
    QString line(const QString& key) const {
        // The cast is needed because Regpropval is not a const method.
        return QLatin1Char('<') + key + QLatin1Char('>') +
               const_cast<Classcore&>(store).Regpropval(key, QStringLiteral("ALL"));
    }
    // Replaces what stands between the key and the end of its line. The key has to exist, and not
    // on the first line, because the search starts at the line break before it.
    void setLine(const QString& key, const QString& fields) {
        QString text = store.coreText();
        const QString marker = QStringLiteral("\n<") + key + QLatin1Char('>');
        const int at = static_cast<int>(text.indexOf(marker));
        const int end = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), at));
        text.replace(at + marker.size(), end - at - marker.size(), fields);
        store.setCoreText(text);
        original = text;
    }

    void removeRecord(const QString& key) {
        QString text = store.coreText();
        const int at = static_cast<int>(text.indexOf(QStringLiteral("\r\n<") + key + QLatin1Char('>')));
        // The search starts after the two characters of the break before the record. That break is
        // removed with the record and the one behind it stays, so no empty line is left. The
        // record must exist and have a line after it.
        const int end = static_cast<int>(text.indexOf(QStringLiteral("\r\n"), at + 2));
        text.remove(at, end - at);
        store.setCoreText(text);
        original = text;
    }

    proptest::WorkFolder work;
    proptest::ManualTimers timers;
    proptest::RecordingView view;
    FakeDialogs dialogs;
    FakeIndicators indicators;
    FakeEditor editorFake;
    FakeComm comm;
    FakeMain main;
    FakeWeb web;
    FakeFolders folders;
    // The guards come after the fakes they point to and before the store and the sheets. The ports
    // are therefore in place when those are built, and are released before the fakes are
    // destroyed.
    PortGuard<DialogPort> dialogGuard{&dialogs};
    PortGuard<IndicatorPort> indicatorGuard{&indicators};
    PortGuard<EditorPort> editorGuard{&editorFake};
    PortGuard<CommPort> commGuard{&comm};
    PortGuard<MainWindowPort> mainGuard{&main};
    Classcore store;
    PortGuard<Classcore> storeGuard{&store};
    FormpropLogic logic;
    // Last of the working parts, because it holds the logic and the addresses of web and folders,
    // which have to outlive it.
    sheet::SettingsSheets sheets{logic, &web, &folders};
    QString original;
};

}  // namespace sheettest
