#pragma once
// Support of the build tests: whole builds of applications opened with the shipped library, with recording fakes
// of the simulator's image load, the serial link, the text window and the main window's "Ver Compilación" box.
#include <QFileInfo>

#include "compiler/sdccdriver.h"
#include "compilertest.h"
#include "ports/commport.h"
#include "ports/formtextport.h"
#include "ports/simulatorport.h"

// Records the images loaded into the CPU simulator.
class FakeImageLoad : public SimulatorPort {
public:
    QStringList images;
    void Fijamodosimula(const QString&) override {}
    QString Leemodosimula() override { return QString(); }
    QString Controlsimula(const QString&, const QString&, const QString&) override { return QString(); }
    void Cargamemoria(const QString& image) override { images << image; }
};

// A serial link whose port status and download answers are scripted; records every word.
class FakeLink : public CommPort {
public:
    QStringList calls;
    QString status = QStringLiteral("CERRADO");
    QString downloadAnswer;  // "" answers the port status word
    QString Commcontrol(const QString& word, const QString& argument, QObject* = nullptr) override {
        calls << word + QLatin1Char('|') + argument;
        if (word == QLatin1String("ESTADO")) return status;
        if (word == QLatin1String("PROGRAMA") || word == QLatin1String("ACTUALIZA"))
            return downloadAnswer.isEmpty() ? status : downloadAnswer;
        return QString();
    }
    QString Modbuscontrol(const QString&, const QString&, QObject*, const QString&) override { return QString(); }
    QString AdminPuerto(const QString&, int) override { return QString(); }
    void AdminCommenu(const QString&, int) override {}
    void Instaladriver(const QString&) override {}
    int Checkrts() override { return 0; }
    void setCheckrts(int) override {}
    int Checkdtr() override { return 0; }
    void setCheckdtr(int) override {}
};

class FakeTextWindow : public TextWindowPort {
public:
    QStringList reports;
    void Presentacompila(const QString& text) override { reports << text; }
    QString Editatextual(const QString&, const QString&) override { return QString(); }
    QString Editadocumentos(const QString&, const QString&, const QString&) override { return QString(); }
    QString Presentalistado(const QString&, const QString&) override { return QString(); }
    void AdminTxtmenu(const QString&, int) override {}
};

// The main window with its "Ver Compilación" box.
class FakeBuildWindow : public FakeMainWindow {
public:
    int box = 0;
    int Checkvercompila() override { return box; }
    void setCheckvercompila(int value) override { box = value; }
};

class BuildTest : public CompilerTest {
protected:
    BuildTest() {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
    }
    ~BuildTest() override {
        sdccdriver::resetState();
        Modulecompila::resetControlState();
    }

    // One build through the build script, as "COMPILAR" by the user runs it.
    QString build(const QString& word = QString()) {
        int noReport = 0;
        int quiet = 0;
        return Modulecompila::Ejecutascript(noReport, quiet, word);
    }
    QString bin(const QString& name) const { return workPath(QStringLiteral("Bin/") + name); }
    QString binText(const QString& name) const { return ansi::readFile(bin(name)).text; }
    bool hasSdcc() const { return !QStandardPaths::findExecutable(QStringLiteral("sdcc")).isEmpty(); }

    FakeImageLoad loads;
    PortGuard<SimulatorPort> loadGuard{&loads};
    FakeLink link;
    PortGuard<CommPort> linkGuard{&link};
    FakeTextWindow textWindowFake;
    PortGuard<TextWindowPort> textGuard{&textWindowFake};
    FakeBuildWindow windowFake;
    PortGuard<MainWindowPort> windowGuard{&windowFake};
};
