#pragma once
// Support of the build tests: whole builds of applications opened with the shipped library, with recording fakes
// of the simulator's image load, the serial link, the text window and the main window's "Ver Compilación" box.
#include <QFileInfo>
#include <QThread>

#include "compiler/sdccdriver.h"
#include "compilertest.h"
#include "ports/commport.h"
#include "ports/formtextport.h"
#include "ports/simulatorport.h"
#include "seriallink/firmwareimage.h"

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
    void keepEdits() override {}
};

// The main window with its "Ver Compilación" box.
class FakeBuildWindow : public FakeMainWindow {
public:
    int box = 0;
    int Checkvercompila() override { return box; }
    void setCheckvercompila(int value) override { box = value; }
};

// What of a C text SDCC reads beyond the first 128 codes: outside comments and literals, each such character with
// the text around it.
inline QString wideOutsideComments(const QString& c) {
    QString wide;
    for (qsizetype i = 0; i < c.size(); ++i) {
        if (c.mid(i, 2) == QLatin1String("//")) {
            i = c.indexOf(QLatin1Char('\n'), i);
            if (i < 0) break;
        } else if (c.mid(i, 2) == QLatin1String("/*")) {
            i = c.indexOf(QStringLiteral("*/"), i + 2);
            if (i < 0) break;
            ++i;
        } else if (c.at(i) == u'"' || c.at(i) == u'\'') {
            const QChar quote = c.at(i);
            for (++i; i < c.size() && c.at(i) != quote && c.at(i) != u'\n'; ++i)
                if (c.at(i) == u'\\') ++i;
        } else if (c.at(i).unicode() >= 0x80) {
            wide += c.mid(qMax<qsizetype>(0, i - 20), 40) + QLatin1Char('\n');
        }
    }
    return wide;
}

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

// A poll of the SDCC driver that ends as soon as the batch does, as the program's does, and looks again for the
// output of an ended batch at once, not after 200 ms: a batch slowed by a busy machine still has the driver's whole
// time-out.
inline void batchPoll(int ms, QProcess* batch) {
    if (batch) batch->waitForFinished(ms);
    else QThread::msleep(1);
}

// Builds of the Mezcla fixture with scripts of the test and a batch of our own in place of SDCC: the batch writes a
// small linker output with both markers and the flash record, and its polls end with it.
class ScriptedBuildTest : public BuildTest {
protected:
    ScriptedBuildTest() {
        open(QStringLiteral("Mezcla.Kvr"));
        QDir().mkpath(bin(QString()));
        const QStringList linker{testimage::record(0xFFFE, QByteArray("\x80\x00", 2)), QStringLiteral("S104FC009D62"),
                                 testimage::record(0x8000, testimage::counting(8)),    QStringLiteral("S104FC019D61"),
                                 testimage::record(0xF400, testimage::counting(4)),    QStringLiteral("S9030000FC")};
        goodBatch = QStringLiteral("printf '%s\\n' ") + linker.join(QLatin1Char(' ')) +
                    QStringLiteral(" > xx\necho compilado\n") + done;
        batch(goodBatch);
    }
    void batch(const QString& script) {
        QFile f(bin(QStringLiteral("Compilar.bat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    // Replaces the library's build script.
    void script(const QStringList& lines) {
        Classcore::LibraryTexts lib = core.libraryTexts();
        lib.scr = QStringLiteral("\r\n<SCR>\r\n<CPL>\r\n") + lines.join(QStringLiteral("\r\n")) +
                  QStringLiteral("\r\n</CPL>\r\n</SCR>");
        core.setLibraryTexts(lib);
    }
    // The working text of a build, without the report the end appends.
    QString work(const QString& result) {
        const qsizetype at = result.indexOf(QStringLiteral("\r\n\r\n//"));
        return at < 0 ? result.left(result.indexOf(QStringLiteral("\r\n\r\n\r\n\r\n"))) : result.left(at);
    }
    QString lastStatus() const {
        const QStringList s = indicatorFake.calls.filter(QStringLiteral(",NO_FOCUS, )"));
        return s.isEmpty() ? QString() : s.last();
    }

    const QString done = QStringLiteral("estado=$?\ncp xx.qut xx.tmp && mv xx.tmp xx.txt\nexit $estado\n");
    QString goodBatch;
    const QStringList tested{QStringLiteral("@LINKCOD($COMPILADOR)"), QStringLiteral("@TESTCOD($COMPILADOR)")};
    sdccdriver::WaitOverride fastPolls{batchPoll};
};
