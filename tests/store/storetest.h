#pragma once
// Support of the document store tests: access to the application object's primitives, application texts
// written line by line, and a fixture with recording ports and a temporary work folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <initializer_list>
#include <ostream>

#include "common/fakes.h"
#include "common/testenv.h"
#include "platform/ansicodec.h"
#include "ports/desktopport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

// Readable failure messages for texts (line ends shown as \r \n).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"'
        << QString(s)
               .replace(QLatin1Char('\r'), QLatin1String("\\r"))
               .replace(QLatin1Char('\n'), QLatin1String("\\n"))
               .toStdString()
        << '"';
}

// Reaches the application object's private primitives.
class ClasscoreProbe {
public:
    explicit ClasscoreProbe(Classcore& c) : c(c) {}
    QString Claveregistro(const QString& find, int& pos, int& lineend) { return c.Claveregistro(find, pos, lineend); }
    QString Leeregistro(const QString& key, int& start, int& lineend, int from) {
        return c.Leeregistro(key, start, lineend, from);
    }
    void Empalmetexto(const QString& text, int from, int to) { c.Empalmetexto(text, from, to); }
    QString Leebloque(const QString& k, int& start, int& end, int from) { return c.Leebloque(k, start, end, from); }
    QString Leelinea(int& pos, int limit) { return c.Leelinea(pos, limit); }
    QString Leelineapos(int pos) { return c.Leelineapos(pos); }
    int Buscabloque(const QString& n, int& start, int end, int from, int refresh) {
        return c.Buscabloque(n, start, end, from, refresh);
    }
    int Buscaregistro(const QString& p, const QString& b, int& pos, int& end, QString& key, int from) {
        return c.Buscaregistro(p, b, pos, end, key, from);
    }
    int Buscaregistroprevio(const QString& p, const QString& s, int& pos, int& stop, QString& key) {
        return c.Buscaregistroprevio(p, s, pos, stop, key);
    }
    int Ultimoregistro(const QString& p, const QString& b, int& pos, int& end, QString& key, int from) {
        return c.Ultimoregistro(p, b, pos, end, key, from);
    }
    static QString Extraebloque(const QString& t, const QString& o, const QString& cl, int& pos, int wm, int nc) {
        return Classcore::Extraebloque(t, o, cl, pos, wm, nc);
    }
    static int Extraemarcado(const QString& t, const QString& tag, QString& out) {
        return Classcore::Extraemarcado(t, tag, out);
    }
    void Recalculaposiciones(const QString& kinds) { c.Recalculaposiciones(kinds); }
    QString Clavelibre(const QString& p, const QString& b, int bs, int be, int first) {
        return c.Clavelibre(p, b, bs, be, first);
    }
    static QString Bloquedeclave(const QString& key) { return Classcore::Bloquedeclave(key); }
    void Escriberegistro(const QString& v, const QString& k, const QString& m, int start, int last) {
        c.Escriberegistro(v, k, m, start, last);
    }
    static void Reemplazaindices(QString& t, const QString& n, const QString& r, const QString& p) {
        Classcore::Reemplazaindices(t, n, r, p);
    }
    QString Leeregistrobloque(const QString& p, const QString& b, const QString& f) {
        return c.Leeregistrobloque(p, b, f);
    }
    QString Siguienteregistro(const QString& m, const QString& k, int o, int l) {
        return c.Siguienteregistro(m, k, o, l);
    }
    QString Plantillaregistro(const QString& k, QString& n, QString& cpl) { return c.Plantillaregistro(k, n, cpl); }
    QString Nombredefecto(const QString& k) { return c.Nombredefecto(k); }
    int Existenombre(const QString& n, const QString& b) { return c.Existenombre(n, b); }
    QString Admincodigo(const QString& m, const QString& r, const QString& o, const QString& t, int p) {
        return c.Admincodigo(m, r, o, t, p);
    }

private:
    Classcore& c;
};

using testenv::lines;

// The application text of the store fixture tests/fixtures/store/corefile.txt.
inline QString fixtureCore() { return ansi::readFile(testenv::fixture(QStringLiteral("store/corefile.txt"))).text; }

// Records what reaches the desktop services.
class FakeDesktop : public DesktopPort {
public:
    QStringList calls;
    int captureResult = 1;
    void MsgBox(const QString& text) override { calls << QStringLiteral("MsgBox(%1)").arg(text); }
    int ReleaseCapture() override {
        calls << QStringLiteral("ReleaseCapture");
        return captureResult;
    }
};

// Every store test runs on its own application object with recording ports and a work folder of its own
// (with its Bin folder, so the error log can be read back).
class StoreTest : public ::testing::Test {
protected:
    StoreTest() : folders(work.path(), QString()), probe(core) { QDir(work.path()).mkpath(QStringLiteral("Bin")); }

    void setText(const QString& text) { core.setCoreText(text); }
    const QString& text() const { return core.coreText(); }
    QString errorLog() const { return ansi::readFile(work.path() + QStringLiteral("/Bin/AppErr.log")).text; }
    // The number of splices so far, as seen by the modified indicator.
    int marks() const {
        return static_cast<int>(indicatorFake.calls.filter(QStringLiteral("Marcamodificado(SAVE,0)")).size());
    }

    FakeIndicators indicatorFake;
    PortGuard<IndicatorPort> indicatorGuard{&indicatorFake};
    FakeDialogs dialogFake;
    PortGuard<DialogPort> dialogGuard{&dialogFake};
    FakeDesktop desktopFake;
    PortGuard<DesktopPort> desktopGuard{&desktopFake};
    QTemporaryDir work;
    Modulegral::FolderOverride folders;
    Classcore core;
    ClasscoreProbe probe;
};
