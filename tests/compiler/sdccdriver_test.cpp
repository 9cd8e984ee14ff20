// The SDCC driver with batches of our own in place of the compiler: the batch text and its quoting, when it is
// rewritten, the poll, the verdict by exit status and undefined globals, the time-out that ends the batch, and the
// hidden-region filter.
#include <QElapsedTimer>
#include <QThread>

#include <signal.h>

#include "buildtest.h"
#include "platform/settingsstore.h"

namespace {

using sdccdriver::kCompiler;

class DriverTest : public BuildTest {
protected:
    DriverTest() {
        open(QString());
        QDir().mkpath(bin(QString()));
    }
    // Replaces the batch by a shell script of the test (it is run as it stands: the driver writes the batch only
    // when it is missing).
    void batch(const QString& script) {
        QFile f(bin(QStringLiteral("Compilar.bat")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(script.toUtf8());
    }
    QString runAndJudge() {
        const QString line = Modulegral::Ejecutacompilar(kCompiler);
        EXPECT_TRUE(line.startsWith(QStringLiteral("//FINISH = "))) << line.toStdString();
        return Modulegral::Resultadocompila(kCompiler, QString());
    }
    // The driver's polls end with the batch, so no test waits for its 200 ms.
    sdccdriver::WaitOverride fastPolls{batchPoll};
};

const QString kDone = QStringLiteral("cp xx.qut xx.tmp && mv xx.tmp xx.txt\n");

// A process that still runs: it exists and is no zombie (an ended process that nobody has reaped yet).
bool running(pid_t pid) {
    if (::kill(pid, 0) != 0) return false;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) return true;
    const QByteArray text = stat.readAll();
    const qsizetype close = text.lastIndexOf(')');
    return close < 0 || text.mid(close + 2, 1) != "Z";
}

TEST_F(DriverTest, TheBatchQuotesItsPathsAndOnlyTakesHexTags) {
    int returnOnly = -1;
    const QString b = work.path() + QStringLiteral("/Bin");
    EXPECT_EQ(Modulegral::Creacompilar(kCompiler, returnOnly),
              QStringLiteral("cd '%1' || exit 1\n# <compila>\nsdcc xx.c -ms08 -o xx --data-loc 0x80 "
                             "--xram-loc 0x150 --stack-loc 0x47F --code-loc 0x8000 --out-fmt-s19 -V --use-stdout\n"
                             "estado=$?\n# </compila>\ncp xx.qut xx.tmp && mv xx.tmp xx.txt\nexit $estado\n")
                  .arg(b));
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("Compilar.bat"))));

    // A folder name with a quote stays one word of the shell.
    {
        Modulegral::FolderOverride odd(work.path() + QStringLiteral("/it's $(x)"), QString());
        EXPECT_TRUE(Modulegral::Creacompilar(kCompiler, returnOnly)
                        .startsWith(QStringLiteral("cd '%1/it'\\''s $(x)/Bin' || exit 1\n").arg(work.path())));
    }
    // A memory tag that is not a hex number of one to four digits gives no batch, and a run refuses.
    core.Ambtag(QStringLiteral("#INIDATA"), QStringLiteral("80 ; rm -rf ~"));
    EXPECT_EQ(Modulegral::Creacompilar(kCompiler, returnOnly), QString());
    EXPECT_TRUE(Modulegral::Ejecutacompilar(kCompiler).startsWith(QStringLiteral("//ERROR = ")));
    EXPECT_FALSE(sdccdriver::lastRun().started);
    EXPECT_EQ(Modulegral::Resultadocompila(kCompiler, QString()), QStringLiteral("ERROR:"));

    // Other compiler words are not known.
    EXPECT_EQ(Modulegral::Creacompilar(QStringLiteral("SDCC_Z80"), returnOnly), QString());
    EXPECT_EQ(Modulegral::Ejecutacompilar(QStringLiteral("SDCC_Z80")), QString());
    EXPECT_EQ(Modulegral::Resultadocompila(QStringLiteral("SDCC_Z80"), QString()), QString());
}

TEST_F(DriverTest, VerifyWritesTheBatchOnlyWhenItChanged) {
    const QString path = bin(QStringLiteral("Compilar.bat"));
    Modulegral::Verificacompilar(QStringLiteral("OPEN"));
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    ASSERT_TRUE(QFileInfo::exists(path));
    QFile::remove(path);
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    EXPECT_FALSE(QFileInfo::exists(path));
    Modulegral::Verificacompilar(QStringLiteral("OPEN"));
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    EXPECT_TRUE(QFileInfo::exists(path));
    // A change of the library's memory map rewrites it.
    core.Ambtag(QStringLiteral("#INICODE"), QStringLiteral("9000"));
    Modulegral::Verificacompilar(QStringLiteral("VERIFY"));
    EXPECT_TRUE(fileText(path).contains(QStringLiteral("--code-loc 0x9000")));
}

TEST_F(DriverTest, TheVerdictComesFromTheExitStatusAndTheUndefinedGlobals) {
    const struct {
        const char* script;
        bool good;
    } cases[] = {
        // Words of paths and warnings do not fail a good compile.
        {"echo '/home/error/Bin/xx.c:12: warning 117: unknown compiler option ignored (ERROR)'\n", true},
        {"echo 'xx.c:3: syntax error: token -> x'\nfalse\n", false},
        {"echo \"?ASlink-Warning-Undefined Global '_m_falta' referenced by module 'xx'\"\n", false},
        {"echo 'sdcc: fatal'\nsh -c 'exit 3'\n", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        batch(QStringLiteral("cd '%1' || exit 1\n").arg(bin(QString())) + QString::fromUtf8(c.script) +
              QStringLiteral("estado=$?\n") + kDone + QStringLiteral("exit $estado\n"));
        dialogFake.calls.clear();
        const QString verdict = runAndJudge();
        EXPECT_EQ(verdict.startsWith(QStringLiteral("ERROR:")), !c.good) << verdict.toStdString();
        EXPECT_EQ(sdccdriver::lastCompileSucceeded(), c.good);
        EXPECT_TRUE(
            verdict.contains(QStringLiteral("********************    SALIDA DEL COMPILADOR    ********************")));
        EXPECT_EQ(dialogFake.messages(),
                  c.good ? QStringList() : QStringList{QStringLiteral("Fallas de Sintaxis en el Programa")});
    }
}

TEST_F(DriverTest, OutputsOfEarlierRunsNeverCount) {
    for (const char* stale : {"xx", "xx.rel", "xx.rst", "xx.txt", "xx.map"})
        testenv::writeBytes(bin(QLatin1String(stale)), "viejo");
    // The verdict of a batch that leaves no marker: the old one was deleted before the run.
    batch(QStringLiteral("exit 0\n"));
    EXPECT_TRUE(Modulegral::Ejecutacompilar(kCompiler).startsWith(QStringLiteral("//FINISH = ")));
    for (const char* stale : {"xx", "xx.rel", "xx.rst", "xx.txt", "xx.map"})
        EXPECT_FALSE(QFileInfo::exists(bin(QLatin1String(stale)))) << stale;
    dialogFake.calls.clear();
    EXPECT_EQ(Modulegral::Resultadocompila(kCompiler, QString()), QStringLiteral("ERROR:"));
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("Falla en la Compilación... Inténtelo de Nuevo")});

    // A marker from before this build, without a run of this build, is no good compile.
    sdccdriver::forgetLastRun();
    testenv::writeBytes(bin(QStringLiteral("xx.txt")), "todo bien");
    EXPECT_TRUE(Modulegral::Resultadocompila(kCompiler, QString()).startsWith(QStringLiteral("ERROR:")));
}

TEST_F(DriverTest, ABatchThatOutlivesTheTimeOutIsEnded) {
    settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Ciclos_Timeout"), QStringLiteral("20"));
    sdccdriver::resetState();
    // A stored limit below the floor is raised: a first compile needs tens of seconds on a busy machine.
    ASSERT_EQ(sdccdriver::timeoutPolls(), 150);
    const QString pidFile = bin(QStringLiteral("pid.txt"));
    batch(QStringLiteral("sleep 60 &\necho $! > pid.tmp && mv pid.tmp pid.txt\nwait\necho tarde > despues.txt\n") +
          kDone);
    // The first poll waits (generously) until the batch has started its child; the others return at once.
    sdccdriver::WaitOverride polls{[&pidFile](int, QProcess*) {
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(pidFile) && t.elapsed() < 60000) QThread::msleep(5);
    }};
    EXPECT_EQ(Modulegral::Ejecutacompilar(kCompiler), QStringLiteral("//TIMEOUT = 151 Ciclos"));
    EXPECT_TRUE(sdccdriver::lastRun().timedOut);
    EXPECT_EQ(settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Ciclos_Timeout")),
              QStringLiteral("151"));
    const pid_t child = static_cast<pid_t>(fileText(pidFile).trimmed().toInt());
    ASSERT_GT(child, 0);
    // The batch's child was ended with it.
    QElapsedTimer t;
    t.start();
    while (running(child) && t.elapsed() < 60000) QThread::msleep(5);
    EXPECT_FALSE(running(child));
    EXPECT_FALSE(QFileInfo::exists(bin(QStringLiteral("despues.txt"))));
    EXPECT_TRUE(Modulegral::Resultadocompila(kCompiler, QString()).startsWith(QStringLiteral("ERROR:")));
}

TEST(HiddenRegions, AreRemovedFromTheReport) {
    const QString hide = sdccdriver::kHideLine;
    const QString show = sdccdriver::kShowLine;
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("A\r\n") + hide + QStringLiteral("\r\nx\r\n") + show + QStringLiteral("\r\nB"),
         QStringLiteral("A\r\nB")},
        {QStringLiteral("A\r\n") + hide + QStringLiteral("\r\nx\r\ny"), QStringLiteral("A\r\n")},
        {QStringLiteral("A\r\nB\r\n"), QStringLiteral("A\r\nB\r\n")},
        {QStringLiteral("A\r\n") + hide + QStringLiteral("\r\n1\r\n") + show + QStringLiteral("\r\nB\r\n") + hide +
             QStringLiteral("\r\n2\r\n") + show + QStringLiteral("\r\nC"),
         QStringLiteral("A\r\nB\r\nC")},
    };
    for (const auto& c : cases) EXPECT_EQ(Modulegral::Quitaocultos(c.in), c.out);
}

}  // namespace
