#include "compiler/sdccdriver.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTimer>

#include "compiler/modulecompila.h"
#include "compiler/sourcelines.h"
#include "platform/basictext.h"
#include "platform/settingsstore.h"
#include "platform/wait.h"
#include "ports/dialogport.h"
#include "ports/indicatorport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

#ifdef Q_OS_UNIX
#include <signal.h>
#include <unistd.h>
#endif

using namespace txt;

namespace sdccdriver {
namespace {

const QString kOptions = QStringLiteral("Options");
const QString kTimeoutKey = QStringLiteral("Ciclos_Timeout");
// 300 polls of 200 ms: a first SDCC run on a busy machine fits easily. A stored limit below the floor is raised.
constexpr int kDefaultPolls = 300;
constexpr int kMinimumPolls = 150;
constexpr int kPollMs = 200;
// After the completion marker appears the batch only has its exit left.
constexpr int kExitWaitMs = 5000;

const QString kBanner = QString(20, QLatin1Char('*')) + QStringLiteral("    SALIDA DEL COMPILADOR    ") +
                        QString(20, QLatin1Char('*'));

// The files a run writes; all are deleted before it starts.
const char* const kOutputs[] = {"xx",     "xx.rel", "xx.rst", "xx.map", "xx.lk",  "xx.asm", "xx.sym", "xx.lst",
                                "xx.cdb", "xx.adb", "xx.ihx", "xx.noi", "xx.mem", "xx.qut", "xx.txt", "xx.tmp"};

struct DriverState {
    QString remembered;  // the batch text at the last "OPEN" or "VERIFY"
    int limit = 0;       // 0: not read yet
    RunOutcome run;
    bool verdict = false;
    QString sourceFile;          // the C file the build saved
    QStringList sourceElements;  // the element of each of its lines
};

DriverState& driver() {
    static DriverState s;
    return s;
}

void realWait(int ms, QProcess* process) {
    if (!QCoreApplication::instance()) return;
    if (process && process->state() == QProcess::NotRunning) {
        wait::pass();
        return;
    }
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (process) QObject::connect(process, &QProcess::finished, &loop, &QEventLoop::quit);
    timer.start(ms);
    loop.exec();
}

Wait& currentWait() {
    static Wait w = realWait;
    return w;
}

QString binFolder() { return Modulegral::Rutatrabajo() + QStringLiteral("/Bin"); }
QString binFile(const char* name) { return binFolder() + QLatin1Char('/') + QLatin1String(name); }

// A word quoted for the shell: nothing in it can end the word or start another command.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
}

bool isHexTag(const QString& value) {
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{1,4}$"));
    return hex.match(value).hasMatch();
}

// The batch reads and writes its own text as the system's file names are written (UTF-8 here).
QString readBatch() {
    QFile f(binFile("Compilar.bat"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

bool writeBatch(const QString& text) {
    QDir().mkpath(binFolder());
    QSaveFile f(binFile("Compilar.bat"));
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text.toUtf8());
    if (f.commit()) return true;
    Modulegral::Reportefallas(QStringLiteral("Modulegral: Func:Creacompilar - No se pudo escribir ") + f.fileName());
    return false;
}

void endProcessGroup(QProcess& process) {
#ifdef Q_OS_UNIX
    const qint64 pid = process.processId();
    if (pid > 0) ::kill(-static_cast<pid_t>(pid), SIGKILL);
#endif
    process.kill();
    process.waitForFinished(kExitWaitMs);
}

void tell(const QString& message) {
    dialogs().Presentamensajes(QStringLiteral("TIME=3000"), message, QStringLiteral("Ok"), 0, QStringLiteral("CPL"));
}

// The stack the firmware's deepest call chain needs below its start: the cycle, the tasks, a library routine and
// their locals.
constexpr int kStackReserve = 0x40;

// The fault of a firmware whose variables leave too little room for the stack, from the linker map's RAM areas
// (their start and length); "" when they fit or there is no map.
QString ramFault(const QString& map) {
    static const QRegularExpression area(
        QStringLiteral("^C:\\s+([0-9A-Fa-f]{4,8})\\s+([sl])_(DSEG|OSEG|XSEG|XISEG)\\s"),
        QRegularExpression::MultilineOption);
    QHash<QString, int> start, length;
    for (auto it = area.globalMatch(map); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        (m.captured(2) == QLatin1String("s") ? start : length).insert(m.captured(3), m.captured(1).toInt(nullptr, 16));
    }
    int end = 0;
    for (auto it = start.constBegin(); it != start.constEnd(); ++it)
        if (length.value(it.key()) > 0) end = qMax(end, it.value() + length.value(it.key()));
    bool ok = false;
    const int stack = core().Ambtag(QStringLiteral("$INISTACK")).toInt(&ok, 16);
    if (!ok || end == 0 || end + kStackReserve <= stack + 1) return QString();
    const auto hex = [](int v) { return QStringLiteral("%1").arg(v, 4, 16, QLatin1Char('0')).toUpper(); };
    return QStringLiteral("Memoria RAM Insuficiente: las Variables Ocupan hasta 0x") + hex(end - 1) +
           QStringLiteral(" y la Pila Necesita desde 0x") + hex(stack + 1 - kStackReserve);
}

}  // namespace

const RunOutcome& lastRun() { return driver().run; }

void forgetLastRun() {
    driver().run = RunOutcome();
    driver().verdict = false;
    driver().sourceFile.clear();
    driver().sourceElements.clear();
}

bool lastCompileSucceeded() { return driver().verdict; }

void setSourceLines(const QString& fileName, const QStringList& elements) {
    driver().sourceFile = fileName;
    driver().sourceElements = elements;
}

int timeoutPolls() {
    DriverState& d = driver();
    if (d.limit == 0) {
        const QString stored = settingsstore::GetSetting(kOptions, kTimeoutKey, QString::number(kDefaultPolls));
        d.limit = qMax(kMinimumPolls, ValInt(stored));
    }
    return d.limit;
}

WaitOverride::WaitOverride(Wait wait) : m_old(currentWait()) { currentWait() = std::move(wait); }
WaitOverride::~WaitOverride() { currentWait() = m_old; }

void resetState() { driver() = DriverState(); }

}  // namespace sdccdriver

namespace Modulegral {

using namespace sdccdriver;

QString Creacompilar(const QString& word, int& returnOnly) {
    if (word != kCompiler) return QString();
    Classcore& c = core();
    const char* const tags[] = {"#INIDATA", "#INIXRAM", "$INISTACK", "#INICODE"};
    QStringList values;
    for (const char* tag : tags) {
        const QString value = Trim(c.Ambtag(QLatin1String(tag)));
        if (!isHexTag(value)) {
            Reportefallas(QStringLiteral("Modulegral: Func:Creacompilar - Valor no hexadecimal en ") +
                          QLatin1String(tag) + QStringLiteral(": ") + value);
            return QString();
        }
        values << value;
    }
    const QString bin = Rutatrabajo() + QStringLiteral("/Bin");
    // Names relative to the Bin folder: the linker names its output after the first dot of the path it is given,
    // so a folder such as "juan.perez" would cut the image's name.
    const QString text =
        QStringLiteral("cd ") + quoted(bin) + QStringLiteral(" || exit 1\n") + QStringLiteral("# <compila>\n") +
        QStringLiteral("sdcc xx.c -ms08 -o xx") + QStringLiteral(" --data-loc 0x") + values.at(0) +
        QStringLiteral(" --xram-loc 0x") + values.at(1) + QStringLiteral(" --stack-loc 0x") + values.at(2) +
        QStringLiteral(" --code-loc 0x") + values.at(3) + QStringLiteral(" --out-fmt-s19 -V --use-stdout\n") +
        QStringLiteral("estado=$?\n") + QStringLiteral("# </compila>\n") +
        QStringLiteral("cp xx.qut xx.tmp && mv xx.tmp xx.txt\n") + QStringLiteral("exit $estado\n");
    if (returnOnly == 0) writeBatch(text);
    return text;
}

void Verificacompilar(const QString& word) {
    DriverState& d = driver();
    if (word == QLatin1String("OPEN")) {
        d.remembered = readBatch();
    } else if (word == QLatin1String("VERIFY")) {
        int returnOnly = -1;
        const QString fresh = Creacompilar(core().Ambtag(QStringLiteral("$COMPILADOR")), returnOnly);
        if (fresh != d.remembered && writeBatch(fresh)) d.remembered = fresh;
    }
}

QString Ejecutacompilar(const QString& word) {
    DriverState& d = driver();
    const int limit = timeoutPolls();
    if (word != kCompiler) return QString();
    d.run = RunOutcome();
    d.verdict = false;

    QDir().mkpath(binFolder());
    if (!QFileInfo::exists(binFile("Compilar.bat"))) {
        int returnOnly = 0;
        Creacompilar(word, returnOnly);
    }
    if (readBatch().trimmed().isEmpty()) {
        d.run.refusal = QStringLiteral("El Archivo de Compilación Está Vacío o No Es Válido");
        return QStringLiteral("//ERROR = ") + d.run.refusal;
    }
    for (const char* name : kOutputs) QFile::remove(binFile(name));

    QProcess process;
    process.setWorkingDirectory(binFolder());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardOutputFile(binFile("xx.qut"));
#ifdef Q_OS_UNIX
    // The batch and everything it starts form one process group, ended together at a time-out.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#endif
    process.start(QStringLiteral("/bin/sh"), {QStringLiteral("Compilar.bat")});
    if (!process.waitForStarted(kExitWaitMs)) {
        d.run.refusal = QStringLiteral("No se Pudo Iniciar el Archivo de Compilación");
        return QStringLiteral("//ERROR = ") + d.run.refusal;
    }
    d.run.started = true;

    const QString marker = binFile("xx.txt");
    QString result = QStringLiteral("//FINISH = ") + QString::number(limit) + QStringLiteral(" Ciclos");
    for (int i = 1;; ++i) {
        wait::pass();
        currentWait()(kPollMs, &process);
        indicators().Muestraprogreso(QString(), QString(), QString());
        if (i > limit) {
            d.limit = limit + 1;
            settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Ciclos_Timeout"),
                                       QString::number(d.limit));
            endProcessGroup(process);
            d.run.timedOut = true;
            return QStringLiteral("//TIMEOUT = ") + QString::number(d.limit) + QStringLiteral(" Ciclos");
        }
        if (QFileInfo::exists(marker) || process.state() == QProcess::NotRunning) break;
    }
    if (process.state() != QProcess::NotRunning && !process.waitForFinished(kExitWaitMs)) {
        endProcessGroup(process);
        d.run.timedOut = true;
        return result;
    }
    d.run.finished = process.exitStatus() == QProcess::NormalExit;
    d.run.exitCode = process.exitCode();
    return result;
}

QString Resultadocompila(const QString& word, const QString&) {
    if (word != kCompiler) return QString();
    DriverState& d = driver();
    d.verdict = false;
    const QString path = binFile("xx.txt");
    QString text;
    bool found = false;
    int wait = 200;
    for (int attempt = 0; attempt < 4; ++attempt) {
        if (QFileInfo::exists(path)) {
            text = Retrieve(path);
            found = text != QLatin1String("ERROR");
            break;
        }
        currentWait()(wait, nullptr);
        wait *= 2;
    }
    if (!found) {
        tell(QStringLiteral("Falla en la Compilación... Inténtelo de Nuevo"));
        return QStringLiteral("ERROR:");
    }
    // Judged by how the batch ended and by the linker's undefined globals, not by words of the text.
    const bool good = d.run.finished && d.run.exitCode == 0 && !text.contains(QLatin1String("Undefined Global"));
    if (!good) {
        // An error on a line of the saved C text names the element of the application the line belongs to.
        const std::optional<Modulecompila::CompilerError> error =
            d.run.started && !d.sourceElements.isEmpty() ? Modulecompila::firstCompilerError(text, d.sourceFile)
                                                         : std::nullopt;
        if (error) {
            const Modulecompila::CompilerFault fault =
                Modulecompila::describeCompilerError(*error, d.sourceFile, d.sourceElements);
            Modulecompila::showElement(d.sourceElements.value(error->line - 1));
            dialogs().Presentamensajes(QString(), fault.message, QStringLiteral("Ok"), 0, QString());
            return QStringLiteral("ERROR: ") + fault.summary + QStringLiteral("\r\n") + kBanner +
                   QStringLiteral("\r\n") + text;
        }
        tell(d.run.started ? QStringLiteral("Fallas de Sintaxis en el Programa")
                           : QStringLiteral("Falla en la Compilación... Inténtelo de Nuevo"));
        return QStringLiteral("ERROR:\r\n") + kBanner + QStringLiteral("\r\n") + text;
    }
    // A firmware whose variables run into its stack would overwrite them at its first calls.
    const QString map = binFile("xx.map");
    const QString ram = QFileInfo::exists(map) ? ramFault(Retrieve(map)) : QString();
    if (!ram.isEmpty()) {
        tell(ram);
        return QStringLiteral("ERROR: ") + ram + QStringLiteral("\r\n") + kBanner + QStringLiteral("\r\n") + text;
    }
    d.verdict = true;
    return kBanner + QStringLiteral("\r\n") + text;
}

QString Quitaocultos(const QString& text) {
    const QString hide = QStringLiteral("\r\n") + kHideLine;
    const QString show = QStringLiteral("\r\n") + kShowLine;
    QString result;
    qsizetype start = 0;
    for (int region = 0; region < 99; ++region) {
        const qsizetype h = text.indexOf(hide, start);
        if (h < 0) return result + text.mid(start);
        result += text.mid(start, h - start) + QStringLiteral("\r\n");
        const qsizetype s = text.indexOf(show, h + hide.size());
        if (s < 0) return result;
        start = s + show.size() + 2;
    }
    return result;
}

}  // namespace Modulegral
