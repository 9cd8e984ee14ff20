#pragma once
// Support of the edit controller tests: the fixture applications (tests/fixtures/editcontrol/tareas.txt: task 0
// with special blocks, three states, transitions of every condition kind and pins; task 1 the HMI task.
// aplicacion.txt: every kind of interface variable, library functions and operand lists, task 0 with pins and
// maneuvers of every family, task 1 the HMI task), recording fakes of the ports the controllers reach, and a popup
// that shows what the controllers applied and can pick an item while it is open, as the main window's click
// handlers do.
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

#include "common/fakes.h"
#include "editcontrol/modelseam.h"
#include "editcontrol/moduleedita.h"
#include "ports/drawingport.h"
#include "ports/editmenuport.h"
#include "ports/formtextport.h"
#include "ports/mainwindowport.h"
#include "ports/popupmenuport.h"
#include "ports/propport.h"
#include "shell/commandfakes.h"
#include "store/storetest.h"

namespace editcontroltest {

QString fixtureText();
QString applicationText();

// Records the popups shown; while one is open, the scripted pick runs (a click on an item).
class FakePopups : public PopupMenuPort {
public:
    int shown = 0;
    QString title;
    QMap<QString, PopupArray> arrays;  // as applied to the last popup shown
    int pending = 0;                   // the popup-pending flag while the last popup showed
    std::function<void()> pick;        // runs once, inside the next popup
    void popupMenu(const QString& t, const QMap<QString, PopupArray>& a) override {
        ++shown;
        title = t;
        arrays = a;
        pending = Moduleedita::popupPending();
        if (pick) std::exchange(pick, {})();
    }
};

// Records the calls of the connection drag and of the link removal, answering as scripted (the status word is the
// application object's).
class FakeSeam : public ModelSeam {
public:
    QStringList calls;
    QString pending;               // the answer to StatusConexion
    int handled = -1;              // the answer to Finalconexion
    std::function<void()> onDrag;  // what happens while a drag waits
    void Inicioconexion(const QString& s, const QString& m, const QString& mode, const QString& c) override {
        calls << QStringLiteral("Inicioconexion|%1|%2|%3|%4").arg(s, m, mode, c);
        if (onDrag) onDrag();
    }
    QString StatusConexion() override { return pending; }
    int Finalconexion(const QString& target) override {
        calls << QStringLiteral("Finalconexion|") + target;
        return handled;
    }
    int Quitarconexion(const QString& reference) override {
        calls << QStringLiteral("Quitarconexion|") + reference;
        return 0;
    }
};

class FakeProps : public PropPort {
public:
    QStringList calls;
    QString Propcontrol(const QString& kind, const QString& argument) override {
        calls << kind + QLatin1Char('|') + argument;
        return QString();
    }
};

class FakeDrawings : public DrawingPort {
public:
    QStringList calls;
    void Importadibujos(QString&, const QString&) override {}
    QString Editadocumentacion(const QString& link, const QString& key, const QString& caption, int tab) override {
        calls << QStringLiteral("Editadocumentacion|%1|%2|%3|%4").arg(link, key, caption).arg(tab);
        return QString();
    }
    void AdminDrwmenu(const QString&, int) override {}
};

class FakeMainWindow : public MainWindowPort {
public:
    QString GetAppname() override { return QStringLiteral("Prueba.Kvr"); }
    QString GetDirname() override { return QString(); }
    QString GetLibDir() override { return QString(); }
    void RetardoCore(int) override {}
    void Identview(int, int) override {}
};

// Records the dialogs with their position.
class PlacedDialogs : public FakeDialogs {
public:
    QStringList placed;  // "x|y|correction" of every text, value and time dialog
    QString Editatexto(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        placed << QStringLiteral("%1|%2|%3").arg(x).arg(y).arg(cx);
        return FakeDialogs::Editatexto(m, t, c, d, x, y, cx);
    }
    QString Editavalor(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                       double cx) override {
        placed << QStringLiteral("%1|%2|%3").arg(x).arg(y).arg(cx);
        return FakeDialogs::Editavalor(m, t, c, d, x, y, cx);
    }
    QString Editatiempo(const QString& m, const QString& t, const QString& c, const QString& d, double x, double y,
                        double cx) override {
        placed << QStringLiteral("%1|%2|%3").arg(x).arg(y).arg(cx);
        return FakeDialogs::Editatiempo(m, t, c, d, x, y, cx);
    }
};

// The fixture application on the test's application object, the edit state as at program start and every port
// the controllers reach recorded.
class EditControlTest : public StoreTest {
protected:
    EditControlTest();
    ~EditControlTest() override;

    // An editor event, as the task editor hands it to the task-view controller (Moduleedita::MsecAdmon).
    QString event(const QString& word, const QString& reference, const QString& message = QString());
    // The visible items of the task popup's main array, as "number=caption", and of a list array, as captions
    // (with "tag." in front when the item has a tag).
    QStringList mainItems() const;
    QStringList listItems(const QString& array) const;
    // Picks item index of an item array (by its dispatcher word) in the next popup, as its click handler does.
    void pickNext(const QString& word, int index, const QString& caption = QString());
    // Picks the visible main item numbered number in the next popup.
    void pickNumber(int number);
    // The condition as the editor displays it: "If " and the readable token list.
    QString conditionText(const QString& tokens) { return QStringLiteral("If ") + core.Presentacondiciones(tokens); }
    // The "ACTUAL" words the editor received (each one an undo point).
    int undoPoints() const { return static_cast<int>(editor.calls.count(QStringLiteral("ACTUAL|OCULTA"))); }
    QString fields(const QString& key) { return core.Regpropval(key, QStringLiteral("ALL")); }
    QString field(const QString& key, int n) { return core.Regpropval(key, QString::number(n)); }

    PortGuard<Classcore> coreGuard{&core};
    FakeEditor editor;
    PortGuard<EditorPort> editorGuard{&editor};
    FakePopups popups;
    PortGuard<PopupMenuPort> popupGuard{&popups};
    FakeSeam seam;
    PortGuard<ModelSeam> seamGuard{&seam};
    FakeProps props;
    PortGuard<PropPort> propsGuard{&props};
    FakeDrawings drawings;
    PortGuard<DrawingPort> drawingsGuard{&drawings};
    FakeEditing editing;
    PortGuard<ModelEditingPort> editingGuard{&editing};
    FakeEvents events;
    PortGuard<EventsPort> eventsGuard{&events};
    FakeHost host;
    PortGuard<CommandHost> hostGuard{&host};
    FakeMainWindow mainWindow;
    PortGuard<MainWindowPort> mainWindowGuard{&mainWindow};
    PlacedDialogs placedDialogs;
    PortGuard<DialogPort> placedDialogsGuard{&placedDialogs};
};

// The application fixture with its library (a task limit, the controller model, the message formats), the text
// window recorded, and the editor's clicks on maneuvers and on the application view.
class ApplicationTest : public EditControlTest {
protected:
    ApplicationTest();

    // The library's ambient tags (name, value) and its controller model code.
    void setLibrary(const QList<QPair<QString, QString>>& tags, const QString& model = QStringLiteral("KS08SH32"));
    // A click on character position of the maneuver's text as the editor draws it; or on the first character of
    // the first occurrence of piece in that text.
    void clickManeuver(const QString& key, int position);
    void clickManeuver(const QString& key, const QString& piece);
    // The maneuver's readable text and its action token list.
    QString maneuverText(const QString& key) { return core.Presentaaccion(field(key, 1)); }
    // Replaces a maneuver's action token list.
    void setActions(const QString& key, const QString& tokens) { core.Regpropsave(key, QStringLiteral("|") + tokens); }
    // The item keys of the menu spec's lists and value items, in their order ("00", "21", "60" ...).
    QStringList specLists() const;
    // An application-view event, as the task editor hands it to its controller (Moduleedita::MenuAdmon).
    QString appEvent(const QString& word, const QString& element, const QString& message = QString());
    // The visible items of the application popup's main array, as "number=caption", and of a list array.
    QStringList appItems() const;
    QStringList appList(const QString& array) const;
    // Picks item index of an application popup array (by its dispatcher word), or its visible item numbered number,
    // in the next popup.
    void pickApp(const QString& word, int index);
    void pickAppNumber(int number);
    // The record keys of a block, in their order.
    QStringList keysOf(const QString& block);

    FakeTextWindow textWindow;
    PortGuard<TextWindowPort> textWindowGuard{&textWindow};
};

}  // namespace editcontroltest
