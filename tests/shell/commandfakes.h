/*
 * Stands in for the main window and for the ports that commands reach, so a test can see what a
 * command did without opening a window. Each fake turns a call into one text line, the operation's
 * name and its arguments joined by bars, and appends it to its own public list, so a test compares
 * plain strings in call order. Menu state takes another path: ticks, enabled flags and captions go
 * into maps that commands can read back through the host. Queries answer from those maps or with
 * fixed values and leave no line.
 */
#pragma once
// Recording fakes of the main window as the commands see it and of the ports only the commands reach.
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringList>

#include "ports/editingport.h"
#include "ports/editmenuport.h"
#include "ports/eventsport.h"
#include "ports/formtextport.h"
#include "shell/commands.h"

// Records every call as "Operation|arg|arg..."; keeps the menu items' states and captions it was given.
class FakeHost : public CommandHost {
public:
    QStringList calls;
    // An item that was not set has no entry, so a test that must tell "disabled" from "not
    // touched" reads this with a default of true.
    QMap<QString, bool> enabled;      // "array:index"
    QMap<QString, bool> checked;      // "array:index"
    QMap<QString, QString> captions;  // "array:index"
    // Whole caption lists by array name; for an array present here, itemCaption ignores the single
    // captions above.
    QMap<QString, QStringList> arrays;
    QRect window{1000, 2000, 30000, 20000};
    QRect client{0, 0, 29000, 18000};

    // Builds the key shared by the three maps: at("mnvOpciones", 2) gives "mnvOpciones:2".
    static QString at(const QString& array, int index) { return array + QLatin1Char(':') + QString::number(index); }

    void Ubicaforms() override { calls << QStringLiteral("Ubicaforms"); }
    void hideApplicationWindows() override { calls << QStringLiteral("hideApplicationWindows"); }
    void setMousePointer(int p) override { calls << QStringLiteral("pointer|%1").arg(p); }
    QRect windowTwips() const override { return window; }
    QRect clientTwips() const override { return client; }
    void setItemEnabled(const QString& a, int i, bool e) override { enabled[at(a, i)] = e; }
    void setItemChecked(const QString& a, int i, bool c) override { checked[at(a, i)] = c; }
    // A missing key reads as unticked, so a toggle command run on a fresh host finds its option
    // off.
    bool itemChecked(const QString& a, int i) const override { return checked.value(at(a, i)); }
    QString itemCaption(const QString& a, int i) const override {
        // An index past the end of the list gives an empty string and does not fall back to the
        // single captions.
        if (arrays.contains(a)) return arrays.value(a).value(i);
        return captions.value(at(a, i));
    }
    // Replaces the array's whole list and adds nothing to calls; tests read the result from
    // arrays.
    void setArrayItems(const QString& a, const QStringList& c) override { arrays[a] = c; }
    void popup(const QString& title) override { calls << QStringLiteral("popup|") + title; }
    void setButtonToolTip(const QString& key, const QString& tip) override {
        calls << QStringLiteral("tooltip|%1|%2").arg(key, tip);
    }
    void closeMainWindow() override { calls << QStringLiteral("closeMainWindow"); }
    void Nuevaaplicacion(const QString& t) override { calls << QStringLiteral("Nuevaaplicacion|") + t; }
    void Abriraplicacion(const QString& m, const QString& f, const QString& filter, const QString& title) override {
        calls << QStringLiteral("Abriraplicacion|%1|%2|%3|%4").arg(m, f, filter, title);
    }
    void Guardaraplicacion(const QString& m) override { calls << QStringLiteral("Guardaraplicacion|") + m; }
    // The three folders differ so that a recorded Abriraplicacion shows which one the command
    // asked for.
    QString GetDirname() const override { return QStringLiteral("/apps/"); }
    QString GetExampleDir() const override { return QStringLiteral("/examples/"); }
    QString GetTemplateDir() const override { return QStringLiteral("/templates/"); }
    void Copiarecursos(const QString& m, const QString& w) override {
        calls << QStringLiteral("Copiarecursos|%1|%2").arg(m, w);
    }
    void Abreadministrador() override { calls << QStringLiteral("Abreadministrador"); }
    void Rutaejemplos(const QString& w, const QString& a) override {
        calls << QStringLiteral("Rutaejemplos|%1|%2").arg(w, a);
    }
    void Muestraayuda(const QString& t, const QString& x, const QString& topic) override {
        calls << QStringLiteral("Muestraayuda|%1|%2|%3").arg(t, x, topic);
    }
    void Abredocumento(const QString& a) override { calls << QStringLiteral("Abredocumento|") + a; }
    void Habilitacomandos(const QString& w) override { calls << QStringLiteral("Habilitacomandos|") + w; }
    void Cambiarlibreria() override { calls << QStringLiteral("Cambiarlibreria"); }
};

// Records requests to open the editors of functions, blocks and constants; nothing is opened or
// changed in the model.
class FakeEditing : public ModelEditingPort {
public:
    QStringList calls;
    void EditaTextuales(const QString& o, const QString& r, const QString& c) override {
        calls << QStringLiteral("EditaTextuales|%1|%2|%3").arg(o, r, c);
    }
    void Activabloques(const QString& o, const QString& t, const QString& b) override {
        calls << QStringLiteral("Activabloques|%1|%2|%3").arg(o, t, b);
    }
    void Editaconstante(const QString& v, int i, const QString& k, const QString& m, const QString& p, const QString& s,
                        double x, double y, double c) override {
        // The arguments are filled in from the lowest placeholder up, and the numbers print in
        // their short form: index 0 and the values 13500, 5850 and 0 give "|0|" near the front and
        // "|13500|5850|0" at the end.
        calls << QStringLiteral("Editaconstante|%1|%2|%3|%4|%5|%6|%7|%8|%9")
                     .arg(v)
                     .arg(i)
                     .arg(k, m, p, s)
                     .arg(x)
                     .arg(y)
                     .arg(c);
    }
};

class FakeEditMenus : public EditMenuPort {
public:
    QStringList calls;
    void Menuaplicacion(const QString& w, int i) override {
        calls << QStringLiteral("Menuaplicacion|%1|%2").arg(w).arg(i);
    }
    // The item's caption comes last, so an item without one leaves a line that ends in a bar, such
    // as "Menutarea|Edicores|10|".
    void Menutarea(const QString& w, int i, const QString& c) override {
        calls << QStringLiteral("Menutarea|%1|%2|%3").arg(w).arg(i).arg(c);
    }
};

class FakeEvents : public EventsPort {
public:
    QStringList calls;
    void showEditor() override { calls << QStringLiteral("showEditor"); }
    void AdminEvnmenu(const QString& w, int i) override { calls << QStringLiteral("AdminEvnmenu|%1|%2").arg(w).arg(i); }
};

// The calls that return a text answer with an empty string at once, so a command under test does
// not wait for anyone to type.
class FakeTextWindow : public TextWindowPort {
public:
    QStringList calls;
    void Presentacompila(const QString& c) override { calls << QStringLiteral("Presentacompila|") + c; }
    QString Editatextual(const QString& r, const QString& t) override {
        calls << QStringLiteral("Editatextual|%1|%2").arg(r, t);
        return {};
    }
    QString Editadocumentos(const QString& t, const QString& d, const QString& r) override {
        calls << QStringLiteral("Editadocumentos|%1|%2|%3").arg(t, d, r);
        return {};
    }
    QString Presentalistado(const QString& d, const QString& t) override {
        calls << QStringLiteral("Presentalistado|%1|%2").arg(d, t);
        return {};
    }
    void AdminTxtmenu(const QString& o, int i) override { calls << QStringLiteral("AdminTxtmenu|%1|%2").arg(o).arg(i); }
    // Leaves no line, so a call to it does not show in an expected list.
    void keepEdits() override {}
};
