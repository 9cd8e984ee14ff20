// The build script interpreter: one run of the library's "CPL" script is one build. It assembles the C program
// from the code template and the generated sections, expands the template, saves the C file, runs the SDCC
// driver, reads its verdict, composes the firmware image and loads it into the CPU simulator; at the end it shows
// the report and sets the needs-compile mark. Only a build whose compile was tested and succeeded counts as
// compiled: every fault of the script, the template or the image fails the build with its message.
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include "compiler/buildstate.h"
#include "compiler/modulecompila.h"
#include "compiler/sdccdriver.h"
#include "compiler/sourcelines.h"
#include "platform/ansicodec.h"
#include "platform/basictext.h"
#include "platform/wait.h"
#include "ports/dialogport.h"
#include "ports/drawingport.h"
#include "ports/editorport.h"
#include "ports/formtextport.h"
#include "ports/indicatorport.h"
#include "ports/mainwindowport.h"
#include "ports/simulatorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulecompila {

namespace {

const QString kCrLf = QStringLiteral("\r\n");
constexpr int kScriptLimit = 10000;
constexpr int kSections = 31;
constexpr int kPasteBlocks = 20;

// One FOR loop in progress.
struct Loop {
    QString name;  // two characters
    int value = 0;
    int end = 0;
    int step = 0;
    qsizetype resume = 0;  // where the statement search goes on when a loop nested in this one has ended
    qsizetype body = 0;    // the end of the FOR line: where each pass starts
};

enum class Flow { Go, Stop };

// Passes every indicator call on, and notes the needs-compile mark of a change to the application made while the
// build waits (the build's own records are written without it): the build compiled the application from before.
class ChangeWatch final : public IndicatorRelay {
public:
    using IndicatorRelay::IndicatorRelay;
    bool changed() const { return m_changed; }

    void Marcacompilar(const QString& word) override {
        if (word == QLatin1String("SAVE")) m_changed = true;
        m_real.Marcacompilar(word);
    }

private:
    bool m_changed = false;
};

class ScriptRun {
public:
    ScriptRun(const QString& word, const ChangeWatch& changes) : m_word(word), m_changes(changes) {}

    QString run(int noReport, int quiet) {
        // The generator marks the C text of each element, so that a compiler error can name its element.
        const ElementMarking marking;
        Classcore& c = core();
        // The test switch, then a new symbol list and the per-build lists.
        c.Ambtag(QStringLiteral("$DEFTEST"),
                 c.Ambtag(m_word == QLatin1String("KORTEST") ? QStringLiteral("$TESTON") : QStringLiteral("$TESTOFF")));
        Preparasimbolos();
        sdccdriver::forgetLastRun();
        m_script = kCrLf + c.Corescript(QStringLiteral("CPL")) + kCrLf + QStringLiteral("@EXIT(END)") + kCrLf;
        m_count = c.Tasklistcount();
        m_codeSection = c.Ambtag(QStringLiteral("$CODESEC"));
        m_insertion = c.Ambtag(QStringLiteral("$INSRTTSK"));
        indicators().Muestraprogreso(QStringLiteral("#0"), QString(), QStringLiteral("PRG"));

        if (m_script.size() >= kScriptLimit) {
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"), QStringLiteral("Script Demasiado Largo..."),
                                       QStringLiteral("Ok"), 0, QString());
            m_fault = QStringLiteral("Script Demasiado Largo...");
        } else {
            m_loops.append(Loop{QStringLiteral("##"), 0, 1, 1, 0, 0});
            statements();
        }
        return finish(noReport, quiet);
    }

private:
    // ---- Statement loop ----------------------------------------------------------------------------------------
    void statements() {
        while (!m_loops.isEmpty()) {
            wait::pass();
            const Loop& top = m_loops.constLast();
            QString argument;
            QString rest;
            const QString substitution = QLatin1Char('<') + top.name + QLatin1Char('>') + twoDigits(top.value);
            const QString name = statement(m_script, argument, rest, m_position, substitution);
            if (!renameSection(argument, rest)) return;
            indicators().Muestraprogreso(name, QString(), QStringLiteral("PRG"));
            if (command(name, argument, rest) == Flow::Stop) return;
        }
    }

    static QString twoDigits(int value) { return Modulegral::Rellenados(QString::number(value)); }

    // Section renaming: a rest naming code section n is routed by the context of task n - 1, and the numbered
    // sections that keep code are renumbered without gaps in the order they are compiled.
    bool renameSection(const QString& argument, QString& rest) {
        if (m_codeSection.isEmpty() || !rest.startsWith(m_codeSection)) return true;
        const QString digits = Right(rest, 2);
        const int n = static_cast<int>(Val(digits));
        if (!IsNumeric(digits) || n < 1 || n > kSections)
            return fail(QStringLiteral("Sección Fuera de Rango en el Guion: ") + rest);
        const QString context = core().Regpropval(
            QStringLiteral(";TSK") + Modulegral::Rellenatres(QString::number(n - 1)), QStringLiteral("10"));
        static const char* const parts[] = {"MID", "RAP", "PST", "FST"};
        const int routed = static_cast<int>(Val(context));
        if (IsNumeric(context) && routed >= 1 && routed <= 4 && Trim(context) == QString::number(routed)) {
            rest = m_insertion + QLatin1String(parts[routed - 1]);
        } else if (argument.startsWith(QLatin1String("CODE"))) {
            ++m_sectionCounter;
            m_renumbered[n] = twoDigits(m_sectionCounter);
            rest = m_codeSection + m_renumbered[n];
        } else {
            rest = m_codeSection + m_renumbered.value(n, QStringLiteral("00"));
        }
        return true;
    }

    Flow command(const QString& name, const QString& argument, const QString& rest) {
        const auto is = [&name](const char* w) { return name == QLatin1String(w); };
        if (is("ERROR")) {
            fail(QStringLiteral("Hay un Error ") + argument + QStringLiteral(" en ") + rest);
            return Flow::Stop;
        }
        if (is("INCLUDE")) return include(argument);
        if (is("APPEND")) {
            m_work += argument == QLatin1String("CRLF") ? rest + kCrLf : rest;
            return Flow::Go;
        }
        if (is("FOR")) return forLoop(argument);
        if (is("NEXT")) return nextLoop(argument);
        if (is("COMPILE")) return compile(argument, rest);
        if (is("PASTE")) {
            paste(rest);
            return Flow::Go;
        }
        if (is("CLEAR")) {
            clear(argument);
            return Flow::Go;
        }
        if (is("KILLFILES")) return killFiles(argument);
        if (is("SAVEF")) return save(argument);
        if (is("LINKCOD")) {
            m_runLine = Modulegral::Ejecutacompilar(core().Ambtag(argument));
            return Flow::Go;
        }
        if (is("TESTCOD")) {
            m_output = Modulegral::Resultadocompila(core().Ambtag(argument), QString());
            m_tested = true;
            return Flow::Go;
        }
        if (is("COMPOSE_S")) return compose(argument, rest);
        if (is("COMPOSE_C") || is("COMMAND") || is("OPENF")) return Flow::Go;
        if (is("MESSAGE")) {
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"), argument, QStringLiteral("Ok"), 0, QString());
            return Flow::Go;
        }
        if (is("EXIT")) return argument == QLatin1String("END") ? Flow::Stop : Flow::Go;
        // The end of the script text without its EXIT line.
        if (name.isEmpty()) return Flow::Stop;
        fail(QStringLiteral("Comando Desconocido en el Guion: ") + name);
        return Flow::Stop;
    }

    // ---- Commands ----------------------------------------------------------------------------------------------
    Flow include(const QString& argument) {
        Classcore& c = core();
        if (argument == QLatin1String("DST")) {
            m_work += c.Coredestin();
        } else if (argument == QLatin1String("PRECOMP")) {
            QString& values = state().namedValues;
            for (const char* list : {"$CONFINP", "$LISTINP", "$LISTOUT", "$LISTFIL", "$LISTTBL"})
                values += QStringLiteral("<:") + QLatin1String(list) + QLatin1Char('>') +
                          generatedList(QLatin1String(list));
            values += QStringLiteral("<END>");
            if (const std::optional<QString> fault = expandTemplate(m_work)) {
                fail(*fault);
                return Flow::Stop;
            }
        } else {
            m_work += c.Corescript(argument);
        }
        return Flow::Go;
    }

    Flow forLoop(const QString& argument) {
        const QStringList parts = argument.split(QLatin1Char(';'));
        const QString name = Modulegral::Rellenados(parts.value(0));
        int numbers[3];
        for (int i = 0; i < 3; ++i) {
            const QString part = Modulegral::Rellenados(parts.value(i + 1));
            static const QRegularExpression twoDigitsOnly(QStringLiteral("^[0-9]{2}$"));
            if (!twoDigitsOnly.match(part).hasMatch()) {
                fail(QStringLiteral("Hay un Ciclo Fuera de Rango en ") + argument);
                return Flow::Stop;
            }
            numbers[i] = part.toInt();
        }
        if (numbers[2] == 0) {
            fail(QStringLiteral("Hay un Ciclo sin Fin en ") + argument);
            return Flow::Stop;
        }
        const qsizetype next = m_script.indexOf(QStringLiteral("\n@NEXT(") + name + QLatin1Char(')'), m_position);
        if (next < 0) {
            fail(QStringLiteral("Hay un For sin Next en ") + argument);
            return Flow::Stop;
        }
        m_loops.last().resume = next + 8;
        m_loops.append(Loop{name, numbers[0], numbers[1], numbers[2], m_position, m_position});
        return Flow::Go;
    }

    Flow nextLoop(const QString& argument) {
        Loop& top = m_loops.last();
        if (Left(argument, 2) != top.name) {
            fail(QStringLiteral("Hay un Next que No Corresponde al For ") + argument);
            return Flow::Stop;
        }
        const int value = top.value + top.step;
        if (value > 99) {
            // Two digits would wrap round to the loop's start: the loop would never end.
            fail(QStringLiteral("Hay un Ciclo Fuera de Rango en ") + argument);
            return Flow::Stop;
        }
        if (top.end >= value) {
            top.value = value;
            m_position = top.body;
            return Flow::Go;
        }
        m_loops.removeLast();
        if (m_loops.isEmpty()) {
            fail(QStringLiteral("Hay un Next en el Nivel Principal del Script ") + argument);
            return Flow::Stop;
        }
        m_position = m_loops.constLast().resume;
        return Flow::Go;
    }

    Flow compile(const QString& argument, const QString& rest) {
        const QStringList w = argument.split(QLatin1Char(';'));
        const QString first = w.value(0);
        const QString second = w.value(1);
        const QString label = QStringLiteral("S") + NumText(Val(w.value(2)));
        if (first == QLatin1String("INIC")) {
            resetAccumulators();
        } else if (first == QLatin1String("CODE") && second == QLatin1String("SEC")) {
            QString extra;
            const QString code = Compilaseccion(QStringLiteral("CODE"), rest, label, m_cursor, m_count, extra);
            if (code.startsWith(QLatin1String("ERROR_"))) {
                m_work = code;
                return Flow::Stop;
            }
            m_compiled += code;
            if (!extra.isEmpty()) m_extra += extra;
        } else if (first == QLatin1String("CODE") && second == QLatin1String("COD")) {
            m_compiled += QLatin1Char('<') + rest + QLatin1Char('>') + kCrLf + m_extra + blockFunctions() +
                          QStringLiteral("</") + rest + QLatin1Char('>');
        } else if (first == QLatin1String("CODE") && second == QLatin1String("TSK")) {
            m_compiled += Codigoinsercion(rest, w.value(2));
        } else if (first == QLatin1String("DEFN") && second == QLatin1String("SEC")) {
            int count = m_count;
            m_compiled += Compilasecuencia(QStringLiteral("DEFN"), rest, label, m_cursor, count);
        } else if (first == QLatin1String("DEFN") && second == QLatin1String("MSG")) {
            m_compiled += Listamensajes(rest);
            const BuildState& s = state();
            if (s.constantCount > 0)
                writeComputedRecord(QStringLiteral(":TBL005"),
                                    QStringLiteral("|") + QString::number(s.constantCount + 1) + QStringLiteral("||") +
                                        s.functionConstants + QStringLiteral(";0"));
        }
        return Flow::Go;
    }

    void paste(const QString& rest) {
        QStringList bodies;
        int pos = 0;
        QString endTag;
        for (int i = 0; i < kPasteBlocks; ++i) {
            const QString body =
                Modulegral::Extraeseccion(m_compiled, QLatin1Char('<') + rest + QLatin1Char('>'), endTag, pos);
            if (body.isEmpty()) break;
            bodies << body;
        }
        const qsizetype at = m_work.indexOf(kCrLf + rest);
        if (at < 0) return;
        const qsizetype lineEnd = m_work.indexOf(kCrLf, at + 2);
        if (lineEnd < 0) return;
        m_work.replace(at + 2, lineEnd + 2 - (at + 2), bodies.isEmpty() ? QString() : bodies.join(kCrLf) + kCrLf);
    }

    void clear(const QString& start) {
        qsizetype at = 0;
        while ((at = m_work.indexOf(kCrLf + start, 0)) >= 0) {
            const qsizetype lineEnd = m_work.indexOf(kCrLf, at + 2);
            // A last line without its CR LF stays; the search ends there.
            if (lineEnd < 0) return;
            m_work.remove(at + 2, lineEnd + 2 - (at + 2));
        }
    }

    Flow killFiles(const QString& argument) {
        const QString bin = Modulegral::Rutatrabajo() + QStringLiteral("/Bin");
        static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_.*?-]+$"));
        for (const QString& name : argument.split(QLatin1Char('|'))) {
            if (name.isEmpty()) break;
            // Names stay inside the work folder's Bin: no folder separators, no parent folder.
            if (!plain.match(name).hasMatch() || name.contains(QLatin1String("..")) || name == QLatin1String(".")) {
                fail(QStringLiteral("Nombre de Archivo No Permitido en KILLFILES: ") + name);
                return Flow::Stop;
            }
            const QDir dir(bin);
            for (const QString& file : dir.entryList({name}, QDir::Files | QDir::Hidden))
                QFile::remove(dir.filePath(file));
        }
        return Flow::Go;
    }

    Flow save(const QString& argument) {
        if (m_work.isEmpty()) return Flow::Go;
        const QString path = Trim(core().Ambtag(argument));
        // The marks come out of the text; each line of the saved file keeps its element for the compiler's errors.
        const SourceLines lines = unmark(m_work);
        m_work = lines.text;
        QString text = m_work;
        text.remove(kCrLf + sdccdriver::kHideLine);
        text.remove(kCrLf + sdccdriver::kShowLine);
        const SourceLines saved = withoutLines(lines, {sdccdriver::kHideLine, sdccdriver::kShowLine});
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (path.isEmpty() || !Modulegral::Savefile(path, text)) {
            fail(QStringLiteral("No se Pudo Guardar el Programa C en ") + path);
            return Flow::Stop;
        }
        sdccdriver::setSourceLines(QFileInfo(path).fileName(), saved.text == text ? saved.elements : QStringList());
        return Flow::Go;
    }

    Flow compose(const QString& argument, const QString& rest) {
        // Only the outputs of a compile that succeeded in this build are composed: no stale image is written,
        // loaded or downloaded.
        if (!m_tested || !sdccdriver::lastCompileSucceeded()) return Flow::Go;
        const QString source = Classcore::Routpath(argument);
        const QString destination = Classcore::Routpath(rest);
        if (!QFileInfo::exists(source)) {
            fail(QStringLiteral("Falta la Imagen del Compilador: ") + source);
            return Flow::Stop;
        }
        const QString linker = Modulegral::Retrieve(source);
        const ComposedImage composed =
            composeImage(linker, tagValue(QStringLiteral("$FINCODE")), tagValue(QStringLiteral("$INIFLASH")));
        if (!composed.fault.isEmpty()) {
            fail(composed.fault);
            return Flow::Stop;
        }
        const QString image = Quitasaltos(composed.image);
        if (!image.isEmpty() && !ansi::writeFileAtomic(destination, image)) {
            fail(QStringLiteral("Error: Falla de Escritura en Archivo  ") + destination);
            return Flow::Stop;
        }
        simulators().Cargamemoria(image);
        return Flow::Go;
    }

    // ---- End of the build --------------------------------------------------------------------------------------
    QString finish(int noReport, int quiet) {
        m_work = unmark(m_work).text;
        if (m_work.startsWith(QLatin1String("ERROR_"))) {
            // A fault of the generated code: its reference goes to the build controller; the build failed.
            unloadFirmware();
            indicators().Marcacompilar(QStringLiteral("SAVE"));
            indicators().Muestraprogreso(QStringLiteral("Compilación Fallida"), QStringLiteral("NO_FOCUS"),
                                         QStringLiteral(" "));
            return m_work;
        }
        if (m_fault.isEmpty() && !m_tested)
            fail(QStringLiteral("El Guion de Compilación No Comprueba el Resultado del Compilador"));
        if (!m_fault.isEmpty())
            m_output = QStringLiteral("ERROR: ") + m_fault + (m_output.isEmpty() ? QString() : kCrLf + m_output);
        m_work += kCrLf + kCrLf + m_runLine + kCrLf + kCrLf + m_output;
        const bool failed = m_output.startsWith(QLatin1String("ERROR:"));
        if (failed) unloadFirmware();
        if (noReport == 0 && mainWindow().Checkvercompila() == 1 && (failed || quiet == 0))
            textWindow().Presentacompila(Modulegral::Quitaocultos(m_work + kCrLf));
        else drawings().Menudibujo(QStringLiteral("btnTerminar"), QStringLiteral("TRUE"));
        // An application changed while the build waited still needs a build, whatever this one compiled.
        indicators().Marcacompilar(failed || m_changes.changed() ? QStringLiteral("SAVE") : QStringLiteral("RESET"));
        indicators().Muestraprogreso(
            failed ? QStringLiteral("Compilación Fallida") : QStringLiteral("Aplicación Compilada"),
            QStringLiteral("NO_FOCUS"), QStringLiteral(" "));
        return m_work;
    }

    // The firmware of an earlier build is not the application's any more: the CPU simulator is left without one,
    // so that "Procesar" asks for a build instead of running it.
    static void unloadFirmware() { simulators().Cargamemoria(QString()); }

    // Shows a fault of the build (the first one counts) and makes the build fail.
    bool fail(const QString& message) {
        if (m_fault.isEmpty()) {
            m_fault = message;
            dialogs().Presentamensajes(QStringLiteral("TIME=3000"), message, QStringLiteral("Ok"), 0,
                                       QStringLiteral("CPL"));
        }
        return false;
    }

public:
    // Statement splitting (Leesentencia) on 0-based positions: the position becomes the CR LF that ends the line.
    static QString statement(const QString& script, QString& argument, QString& rest, qsizetype& position,
                             const QString& substitution) {
        const qsizetype at = script.indexOf(QStringLiteral("\n@"), position);
        if (at < 0) return QString();
        const qsizetype end = script.indexOf(kCrLf, at);
        if (end < 0) {
            argument = QStringLiteral("Retorno Carro");
            return QStringLiteral("ERROR");
        }
        position = end;
        QString line = script.mid(at + 1, end - at - 1);
        if (!substitution.isEmpty()) line.replace(substitution.left(4), substitution.mid(4));
        const qsizetype open = line.indexOf(QLatin1Char('('));
        if (open < 0) {
            argument = QStringLiteral("Paréntesis (");
            rest = line;
            return QStringLiteral("ERROR");
        }
        const qsizetype close = line.indexOf(QLatin1Char(')'), open);
        if (close < 0 || close == open + 1) {
            argument = QStringLiteral("Paréntesis )");
            rest = line;
            return QStringLiteral("ERROR");
        }
        argument = line.mid(open + 1, close - open - 1);
        qsizetype restAt = close + 1;
        if (restAt < line.size() && line.at(restAt) == QLatin1Char('=')) ++restAt;
        rest = line.mid(restAt);
        return line.mid(1, open - 1);
    }

private:
    QString m_word;
    const ChangeWatch& m_changes;
    QString m_script;
    QString m_work;
    QString m_compiled;
    QString m_extra;
    QString m_runLine;
    QString m_output;
    QString m_fault;
    QString m_codeSection;
    QString m_insertion;
    qsizetype m_position = 0;
    int m_cursor = 0;
    int m_count = 0;
    int m_sectionCounter = 0;
    QHash<int, QString> m_renumbered;
    QList<Loop> m_loops;
    bool m_tested = false;
};

}  // namespace

QString Ejecutascript(int& noReport, int& quiet, const QString& word) {
    // The element a failed build marked in the editor is marked no longer (repainted only when one was).
    editor().Controledit(QStringLiteral("AVISO"), QStringLiteral("SHOW:"));
    ChangeWatch changes(indicators());
    const PortGuard<IndicatorPort> watching(&changes);
    ScriptRun run(word, changes);
    return run.run(noReport, quiet);
}

QString Leesentencia(const QString& script, QString& argument, QString& rest, int& position,
                     const QString& substitution) {
    // Positions are 1-based: the search begins after the position.
    const qsizetype from = qMax(0, position);
    qsizetype p = from;
    const QString name = ScriptRun::statement(script, argument, rest, p, substitution);
    if (p != from) position = static_cast<int>(p) + 1;
    return name;
}

}  // namespace Modulecompila
