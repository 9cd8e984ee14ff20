#pragma once
// Support of the C generation tests: applications opened with the shipped library in a program folder of their
// own, a whole generation run the way the build script asks for it, golden texts and SDCC checks.
#include <QProcess>
#include <QStandardPaths>

#include "compiler/buildstate.h"
#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "editcontrol/moduleedita.h"
#include "platform/basictext.h"
#include "store/filestest.h"

// Application and library texts of these tests: files under tests/fixtures/compiler, Windows-1252 with CR LF.
inline QString compilerFixture(const QString& name) { return testenv::fixture(QStringLiteral("compiler/") + name); }

// The golden text of a fixture file; "" when it is missing.
inline QString golden(const QString& name) { return ansi::readFile(compilerFixture(name)).text; }

class CompilerTest : public FilesTest {
protected:
    // Opens an application of the fixture folder (or the shipped template with "") and prepares a build.
    void open(const QString& name) {
        const QString path = name.isEmpty() ? programPath(QStringLiteral("Kvn/Base.Kvn")) : compilerFixture(name);
        ASSERT_EQ(core.Leerarchivo(path), -1) << path.toStdString();
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        prepare();
    }
    // A new build over the application text as it stands.
    void prepare() {
        Modulecompila::Preparasimbolos();
        Modulecompila::resetAccumulators();
        cursor = 0;
        count = core.Tasklistcount();
    }
    // Replaces the application text (after a load) and prepares a new build.
    void setApplication(const QString& text) {
        core.setCoreText(text);
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        prepare();
    }

    // The CODE and DEFN blocks of the next task, as COMPILE(CODE;SEC;n) and COMPILE(DEFN;SEC;n) ask for them.
    QString code(int section) {
        return Modulecompila::Compilasecuencia(QStringLiteral("CODE"), sectionName(section),
                                               QStringLiteral("S") + QString::number(section), cursor, count);
    }
    QString definitions(int section) {
        return Modulecompila::Compilasecuencia(QStringLiteral("DEFN"), sectionName(section),
                                               QStringLiteral("S") + QString::number(section), cursor, count);
    }
    static QString sectionName(int section) {
        return QStringLiteral("//SECCION_%1").arg(section, 2, 10, QLatin1Char('0'));
    }

    int cursor = 0;
    int count = 0;
};

// Compiles a C text with SDCC for the s08 port (object only). Answers the compiler's output when it fails, "" when
// it compiled; skips when SDCC is not installed.
inline QString compileWithSdcc(const QString& c, const QString& folder) {
    const QString sdcc = QStandardPaths::findExecutable(QStringLiteral("sdcc"));
    if (sdcc.isEmpty()) return QStringLiteral("SKIP");
    const QString file = folder + QStringLiteral("/golden.c");
    testenv::writeBytes(file, ansi::encode(c));
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(sdcc, {QStringLiteral("-ms08"), QStringLiteral("-c"), file});
    // A generous bound: the wait ends with the process, never on a busy machine's clock.
    if (!p.waitForFinished(300000)) return QStringLiteral("sdcc did not finish");
    const QString output = QString::fromLocal8Bit(p.readAll());
    if (qEnvironmentVariableIntValue("VARNOK_SHOW_SDCC") == 1) qInfo("%s\n%s", qPrintable(c), qPrintable(output));
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 ? QString() : output;
}

// A whole generation in the order a build script asks for it: the code and definitions of every task, the textual
// functions and maneuver-block functions, the output parts, the display messages, then the symbol list, the
// named values and the published lists. Each text follows a line "==== " and its name.
class Generation {
public:
    static QString run(int& cursor, int count) {
        QString out;
        QString extras;
        const auto add = [&out](const QString& name, const QString& text) {
            out += QStringLiteral("==== ") + name + QStringLiteral("\r\n") + text;
            if (!text.isEmpty() && !text.endsWith(QStringLiteral("\r\n"))) out += QStringLiteral("\r\n");
        };
        for (int section = 1; section <= count; ++section) {
            const QString label = QStringLiteral("S") + QString::number(section);
            const QString name = QStringLiteral("//SECCION_%1").arg(section, 2, 10, QLatin1Char('0'));
            QString extra;
            add(QStringLiteral("CODE ") + label,
                Modulecompila::Compilaseccion(QStringLiteral("CODE"), name, label, cursor, count, extra));
            extras += extra;
            int tasks = count;
            add(QStringLiteral("DEFN ") + label,
                Modulecompila::Compilasecuencia(QStringLiteral("DEFN"), name, label, cursor, tasks));
        }
        add(QStringLiteral("COD"), extras + Modulecompila::blockFunctions());
        for (const char* part : {"DEF", "LOW", "MID", "SNC", "POW", "INI", "TST", "DIG"})
            add(QLatin1String(part), Modulecompila::Seccionsalidas(QStringLiteral("//TSK_"), QLatin1String(part)));
        add(QStringLiteral("MSG"), Modulecompila::Listamensajes(QStringLiteral("//MENSAJES")));
        add(QStringLiteral("SYMBOLS"), Modulecompila::symbolListText());
        add(QStringLiteral("VALUES"), Modulecompila::namedValues());
        for (const char* list : {"$CONFINP", "$LISTINP", "$LISTOUT", "$LISTFIL", "$LISTTBL"})
            add(QLatin1String(list), Modulecompila::generatedList(QLatin1String(list)));
        return out;
    }

    // The body of one text (without the lines that name its block).
    static QString body(const QString& generation, const QString& name) {
        const QString head = QStringLiteral("==== ") + name + QStringLiteral("\r\n");
        const qsizetype start = generation.indexOf(head);
        if (start < 0) return QString();
        const qsizetype from = start + head.size();
        const qsizetype end = generation.indexOf(QStringLiteral("==== "), from);
        QStringList lines = generation.mid(from, end < 0 ? -1 : end - from).split(QStringLiteral("\r\n"));
        lines.removeIf([](const QString& l) { return l.startsWith(QLatin1Char('<')) && l.endsWith(QLatin1Char('>')); });
        return lines.join(QStringLiteral("\r\n"));
    }
};

// Compares a text with its golden file; VARNOK_UPDATE_GOLDEN=1 in the environment writes the file instead.
inline void expectGolden(const QString& text, const QString& name) {
    const QString path = compilerFixture(name);
    if (qEnvironmentVariableIntValue("VARNOK_UPDATE_GOLDEN") == 1) ansi::writeFileAtomic(path, text);
    EXPECT_EQ(text, golden(name)) << name.toStdString();
}

// The body of the system file's block of generator names, which every generated section is written against.
inline QString generatorNames() {
    const QString sys = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvl/S08SH32.Sys")).text;
    const QString open = QStringLiteral("<GENERADOR>\r\n");
    const qsizetype from = sys.indexOf(open);
    const qsizetype to = sys.indexOf(QStringLiteral("\r\n</GENERADOR>"));
    return from < 0 || to < from ? QString() : sys.mid(from + open.size(), to - from - open.size());
}

// A C file made of a generation: the names, the definitions, messages, functions, and one function per task
// section and per code part.
inline QString cProgram(const QString& generation, int tasks) {
    QString c = generatorNames() + QStringLiteral("\r\n");
    for (int s = 1; s <= tasks; ++s)
        c += Generation::body(generation, QStringLiteral("DEFN S%1").arg(s)) + QStringLiteral("\r\n");
    c += Generation::body(generation, QStringLiteral("DEF")) + QStringLiteral("\r\n");
    c += Generation::body(generation, QStringLiteral("MSG")) + QStringLiteral("\r\n");
    c += Generation::body(generation, QStringLiteral("COD")) + QStringLiteral("\r\n");
    for (int s = 1; s <= tasks; ++s)
        c += QStringLiteral("void seccion_%1(void)\r\n{\r\n").arg(s) +
             Generation::body(generation, QStringLiteral("CODE S%1").arg(s)) + QStringLiteral("\r\n}\r\n");
    for (const char* part : {"POW", "INI", "TST"})
        c += QStringLiteral("void parte_%1(void)\r\n{\r\n").arg(QLatin1String(part)) +
             Generation::body(generation, QLatin1String(part)) + QStringLiteral("\r\n}\r\n");
    return c;
}

// The first build error of a generation, "" when there is none.
inline QString firstError(const QString& generation) {
    const qsizetype at = generation.indexOf(QStringLiteral("ERROR_"));
    if (at < 0) return QString();
    return generation.mid(at, generation.indexOf(QStringLiteral("\r\n"), at) - at);
}

inline QString errorText(const char* key, const QString& message) {
    return QStringLiteral("ERROR_REF=") + QLatin1String(key) + QChar(3) + message;
}
