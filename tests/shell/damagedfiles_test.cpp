// Files that are not whole applications, an empty file among them, opened by the Open command and as the stored
// application at start-up: refused without a library question, and never written over by a later save.
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QLineEdit>

#include <functional>
#include <utility>

#include "apptest.h"
#include "platform/settingsstore.h"
#include "ports/indicatorport.h"
#include "shell/modulegral_files.h"

namespace {

const QString kRefused = QStringLiteral("El Archivo No es una Aplicación Válida  ");
const QString kOpening = QStringLiteral("Espere: Se Está Abriendo una Aplicación");

// A plain text renamed as an application, an application cut before its closing lines and an empty file.
QList<QByteArray> damagedContents() {
    const QByteArray base = testenv::readBytes(testenv::programDir() + QStringLiteral("/Kvn/Base.Kvn"));
    return {testenv::readBytes(testenv::fixture(QStringLiteral("files/damaged/Notas.Kvr"))),
            base.left(base.indexOf("\r\n</PRG>") + 2), QByteArray()};
}

// Dialogs through which the user acts while a message shows, as the program's own messages let window events go on:
// the action runs inside the next message, once.
class DialogsWithAPause : public FakeDialogs {
public:
    std::function<void()> meanwhile;
    void Presentamensajes(const QString& time, const QString& mensaje, const QString& caption, int iniwait,
                          const QString& redir) override {
        FakeDialogs::Presentamensajes(time, mensaje, caption, iniwait, redir);
        if (const std::function<void()> action = std::exchange(meanwhile, nullptr)) action();
    }
};

TEST_F(AppTest, OpeningADamagedFileKeepsTheApplicationAndASaveNeverWritesOverTheFile) {
    ASSERT_TRUE(start());
    const QString planta = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << planta;
    QString folder, filter, title;
    ASSERT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QStringLiteral("VARNOK"));

    for (const QByteArray& bytes : damagedContents()) {
        const QString path = work + QStringLiteral("/Kvr/Dañada.Kvr");
        testenv::writeBytes(path, bytes);
        files.calls.clear();
        dialogs.calls.clear();
        files.answers << path << testenv::programDir() + QStringLiteral("/Kvl/S08SH32.Kvl");
        folder.clear();
        filter.clear();
        title.clear();
        EXPECT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QString());
        EXPECT_EQ(files.calls.size(), 1);  // the open dialog, no library question
        EXPECT_EQ(dialogs.messages(), QStringList{kRefused + path});
        EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
        files.answers.clear();

        store.Regpropsave(QStringLiteral(":DVC011"), QStringLiteral("|1"));
        indicators().Marcamodificado(QStringLiteral("SAVE"), -1);
        EXPECT_TRUE(Modulegral::Guardaraplicacion(QStringLiteral("SAVE")));
        EXPECT_EQ(testenv::readBytes(path), bytes);
        EXPECT_TRUE(text(planta).contains(QStringLiteral("<:DVC011>Opciones_Edicion|1|")));
    }
}

// While the refusal of a file that is not an application shows, the application is half read: a save or a save-as
// given then writes nothing, neither over the application's own file nor elsewhere, and the open leaves the
// application as it was.
TEST_F(AppTest, ASaveGivenWhileADamagedFilesRefusalShowsWritesNothing) {
    ASSERT_TRUE(start());
    const QString planta = sampleApplication(QStringLiteral("Planta.Kvr"));
    files.answers << planta;
    QString folder, filter, title;
    ASSERT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QStringLiteral("VARNOK"));
    const QByteArray kept = testenv::readBytes(planta);
    const QString application = store.coreText();
    const QString elsewhere = work + QStringLiteral("/Kvr/Otra.Kvr");
    DialogsWithAPause paused;
    PortGuard<DialogPort> pausedGuard(&paused);

    for (const QByteArray& bytes : damagedContents()) {
        const QString path = work + QStringLiteral("/Kvr/Dañada.Kvr");
        testenv::writeBytes(path, bytes);
        files.answers = {path, elsewhere};
        QStringList saves;
        QString told;
        paused.meanwhile = [&] {
            for (const char* mode : {"SAVE", "SAVEAS"})
                if (Modulegral::Guardaraplicacion(QLatin1String(mode))) saves << QLatin1String(mode);
            told = w.textcompila()->text();
        };
        folder.clear();
        filter.clear();
        title.clear();
        EXPECT_EQ(Modulegral::Abriraplicacion(QStringLiteral("DIALOG"), folder, filter, title), QString());
        EXPECT_EQ(paused.messages(), QStringList{kRefused + path});
        paused.calls.clear();
        EXPECT_EQ(saves, QStringList());
        EXPECT_EQ(testenv::readBytes(planta), kept);
        EXPECT_FALSE(QFileInfo::exists(elsewhere));
        EXPECT_EQ(testenv::readBytes(path), bytes);
        EXPECT_EQ(store.coreText(), application);
        EXPECT_EQ(w.GetAppname(), QStringLiteral("Planta.Kvr"));
        // The refusal says what is under way, as long as it is.
        EXPECT_TRUE(told.contains(kOpening)) << told.toStdString();
        EXPECT_FALSE(w.textcompila()->text().contains(kOpening)) << w.textcompila()->text().toStdString();
    }
}

class DamagedStartTest : public AppTest {
protected:
    // Starts with the stored application holding bytes: the default template opens without a library question,
    // the status line names the file, and the file stays as it was.
    void startOn(const QByteArray& bytes) {
        for (const char* sub : {"Kvn", "Kvp", "Kvr/Examples", "Bin"}) QDir().mkpath(work + "/" + sub);
        const QString path = work + QStringLiteral("/Kvr/Dañada.Kvr");
        testenv::writeBytes(path, bytes);
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Ultima_Version"),
                                   QStringLiteral("4.3.1"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Nombre_Aplicacion"),
                                   QStringLiteral("Dañada.Kvr"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Directorio_Aplicacion"),
                                   work + QStringLiteral("/Kvr/"));
        files.answers = QStringList(3, testenv::programDir() + QStringLiteral("/Kvl/S08SH32.Kvl"));

        ASSERT_TRUE(start());

        EXPECT_TRUE(files.calls.isEmpty());
        EXPECT_TRUE(dialogs.messages().contains(kRefused + path));
        EXPECT_TRUE(store.Filenme().endsWith(QStringLiteral("/Kvn/Base.Kvn")));
        EXPECT_TRUE(w.textcompila()->text().endsWith(path)) << w.textcompila()->text().toStdString();
        EXPECT_EQ(w.GetAppname(), QString());
        EXPECT_EQ(testenv::readBytes(path), bytes);
    }
};

TEST_F(DamagedStartTest, AStoredTextFileGivesTheDefaultTemplate) { startOn(damagedContents().at(0)); }

TEST_F(DamagedStartTest, AStoredApplicationCutShortGivesTheDefaultTemplate) { startOn(damagedContents().at(1)); }

TEST_F(DamagedStartTest, AStoredEmptyFileGivesTheDefaultTemplate) { startOn(damagedContents().at(2)); }

}  // namespace
