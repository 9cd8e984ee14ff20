#pragma once
// Support of the model editing tests: access to the application object's private editing operations, record
// lines padded to their field count, and a small application with tasks, pins, links and conditional blocks.
#include <QString>
#include <QStringList>

#include <initializer_list>

#include "platform/basictext.h"
#include "ports/formtextport.h"
#include "ports/propport.h"
#include "store/storetest.h"

// Reaches the private editing operations.
class EditingProbe {
public:
    explicit EditingProbe(Classcore& c) : c(c) {}
    void Borraregistro(int pos, const QString& key) { c.Borraregistro(pos, key); }
    int Limpiapines(const QString& key) { return c.Limpiapines(key); }
    QString Adminintermedias(const QString& s, const QString& k, const QString& m) {
        return c.Adminintermedias(s, k, m);
    }
    QString Actualizaconexiones(const QString& s, const QString& k, const QString& m) {
        return c.Actualizaconexiones(s, k, m);
    }
    QString Motorconexion(const QString& w, const QString& r, const QString& m) { return c.Motorconexion(w, r, m); }
    QString Primerenlace(const QString& k, const QString& kinds) { return c.Primerenlace(k, kinds); }
    static QString Enlacepreferido(const QString& a, const QString& b, const QString& kinds) {
        return Classcore::Enlacepreferido(a, b, kinds);
    }
    void Quitareferencias(const QString& k, const QString& u, const QString& s, const QString& n) {
        c.Quitareferencias(k, u, s, n);
    }
    QString Armacondicion(const QString& l, const QString& f, const QString& t, const QString& k) {
        return c.Armacondicion(l, f, t, k);
    }
    QString Armaaccion(const QString& l, const QString& f, const QString& v, const QString& m, QString& r) {
        return c.Armaaccion(l, f, v, m, r);
    }
    int freeBlockLink() const { return c.freeBlockLink(); }
    QString Ubicaetiqueta(const QString& s, const QString& t, double p, double q) {
        return c.Ubicaetiqueta(s, t, p, q);
    }

private:
    Classcore& c;
};

// A record line "<key>" followed by the given fields, padded with empty fields to count fields.
inline QString rec(const char* key, const QString& fields, int count) {
    QString f = fields;
    const int have = static_cast<int>(f.count(QLatin1Char('|'))) + 1;
    for (int i = have; i < count; ++i) f += QLatin1Char('|');
    return QLatin1Char('<') + QString::fromUtf8(key) + QLatin1Char('>') + f;
}
inline QString rec(const char* key, const char* fields, int count) {
    return rec(key, QString::fromUtf8(fields), count);
}

// An application text from lines given as texts: every line preceded by CR LF.
inline QString appText(std::initializer_list<QString> list) {
    QString t;
    for (const QString& l : list) t += QStringLiteral("\r\n") + l;
    return t;
}

// The default action of a new maneuver and the empty condition.
inline const QString kNoAction =
    QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.LET.=;CPL.NAC003.No_Acción;XTN.NOV000.No_Var");
inline const QString kNoCondition = QStringLiteral("(;OPR.NCN001.Condición;CND.LOG.?;ARG.ONN000.ON;); __");
// The closing line of block n.
inline QString closingLine(int n) {
    return QStringLiteral("FLG.BHV000.All;VAR.NOQ002.No_Sale;FNC.EVL.};CPL.NAC003.No_Acción;XTN.EVL007.") +
           QString::number(n);
}

// A state block with its maneuvers and transitions (an empty list leaves the sub-block empty).
QStringList stateBlock(const QString& key, const QString& fields, const QStringList& maneuvers,
                       const QStringList& transitions, bool withTransitionBlock = true);

// Two tasks linked to every kind of interface variable:
// - outputs OUT000, OUT002 and OUT003 (OUT001 was removed) copy the output pin TOT000TSK000 "Motor";
// - monitor MON000 and memory ATR000 copy TOT001TSK000 "Nivel"; TOT002TSK000 has the intermediate VRI000;
// - task 1's input pin TIN000TSK001 is linked to TOT000TSK000; TIN000TSK000 to INP000, TIN001TSK000 to CMD000;
// - task 0's states EST000 and EST001 lead to each other, and two origins enter EST001.
QString linksApp();

// Records every sheet opened as "KIND|argument".
class FakeProperties : public PropPort {
public:
    QStringList calls;
    QString Propcontrol(const QString& kind, const QString& argument) override {
        calls << kind + QLatin1Char('|') + argument;
        return QString();
    }
};

// Records every textual function opened as "routine|title".
class FakeTextWindow : public TextWindowPort {
public:
    QStringList calls;
    void Presentacompila(const QString&) override {}
    QString Editatextual(const QString& pstrRutina, const QString& pstrTitulo) override {
        calls << pstrRutina + QLatin1Char('|') + pstrTitulo;
        return QString();
    }
    QString Editadocumentos(const QString&, const QString&, const QString&) override { return QString(); }
    QString Presentalistado(const QString&, const QString&) override { return QString(); }
    void AdminTxtmenu(const QString&, int) override {}
    void keepEdits() override {}
};

// An application text from lines: every line preceded by CR LF.
inline QString joinLines(const QStringList& list) {
    QString t;
    for (const QString& l : list) t += QStringLiteral("\r\n") + l;
    return t;
}

// Every test of model editing: the store test fixture with access to the editing operations.
class EditingTest : public StoreTest {
protected:
    EditingTest() : editing(core) {}
    QString fields(const QString& key) { return core.Regpropval(key, QStringLiteral("ALL")); }
    QString fieldOf(const QString& key, int n) { return txt::Item(fields(key), n, QStringLiteral("|")); }
    bool has(const QString& sample) const { return text().contains(sample); }
    EditingProbe editing;
};
