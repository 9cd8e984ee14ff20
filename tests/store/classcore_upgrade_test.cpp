// Load-time upgrades: files of older versions, one just below each version threshold, open as their golden
// upgraded text; the saved golden opens again unchanged.
#include "filestest.h"

namespace {

class Upgrades : public FilesTest {
protected:
    Upgrades() {
        installLibrary(QStringLiteral("Mini.Kvl"), QStringLiteral("Mini.Kvl"));
        installLibrary(QStringLiteral("Mini.Sys"), QStringLiteral("Mini.Sys"));
    }
    // Opens a file and saves it as the program would; answers the saved file's bytes.
    QByteArray openAndSave(const QString& path) {
        EXPECT_EQ(core.Leerarchivo(path), -1) << path.toStdString();
        QString saved = workPath(QStringLiteral("Guardada.Kvr"));
        core.Guardarchivo(saved, Moduledraw::Textodibujos());
        return testenv::readBytes(saved);
    }
    // Runs the upgrades and merges on an application text as if it had been read from a file of that version.
    void upgrade(const QString& version, const QString& application) {
        setText(application);
        files.setVersion(version);
        files.Actualizaversion();
    }
};

TEST_F(Upgrades, OldFilesOpenAsTheirGoldenText) {
    struct Row {
        const char* file;
        bool message;  // "El archivo ha sido actualizado"
    } rows[] = {{"V222", true}, {"V229", false}, {"V321", false}, {"V323", false}, {"V324", false}, {"V340", false}};
    for (const Row& r : rows) {
        const QString name = QString::fromUtf8(r.file);
        dialogFake.calls.clear();
        const QByteArray golden = testenv::readBytes(fixturePath(name + QStringLiteral(".golden.Kvr")));
        EXPECT_EQ(ansi::decode(openAndSave(fixturePath(name + QStringLiteral(".Kvr")))), ansi::decode(golden))
            << r.file;
        EXPECT_EQ(dialogFake.messages(),
                  r.message ? QStringList{QStringLiteral("El archivo ha sido actualizado")} : QStringList())
            << r.file;
        // Saved with this program's version, the upgraded file is not upgraded again.
        EXPECT_EQ(openAndSave(fixturePath(name + QStringLiteral(".golden.Kvr"))), golden) << r.file;
    }
}

TEST_F(Upgrades, EachStepRunsOnlyBelowItsThreshold) {
    const QString app =
        lines({"<PRG>P", "<IFZ>I", "</IFZ>", "<APP>A|", "<TSK>T", "<;TSK000>T||1|2|S|50|||Q",
               "<:MNB000EST000TSK000>|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.I=|G|", "</TSK>", "</APP>", "</PRG>"});
    struct Row {
        const char* version;
        const char* task;
        const char* maneuver;
    } rows[] = {
        {"2.2.2", "T||1|2|S|50|||Q||||||",
         "|FLG.BHV000.All;VAR.TOT000.x;CPL.SON000.$ON;FNC.ASG.or=;XTN.NOV000.No_Var||"},
        {"2.2.3", "T||1|2|S|50|||Q||||||", "|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.or=||"},
        {"2.3.0", "T||1|2|S|50|||Q", "|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.or=||"},
        {"3.2.2", "T||1|2|S|50|||Q", "|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.I=|G|"},
        {"", "T||1|2|S|50|||Q", "|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.I=|G|"},
        {"5", "T||1|2|S|50|||Q", "|VAR.COT000.x;CPL.SON000.Activar;FNC.ASG.I=|G|"},
    };
    for (const Row& r : rows) {
        upgrade(QString::fromUtf8(r.version), app);
        EXPECT_EQ(core.Regpropval(QStringLiteral(";TSK000"), QStringLiteral("ALL")), QString::fromUtf8(r.task))
            << r.version;
        EXPECT_EQ(core.Regpropval(QStringLiteral(":MNB000EST000TSK000"), QStringLiteral("ALL")),
                  QString::fromUtf8(r.maneuver))
            << r.version;
    }
    // Old pin tokens alone are renamed without the message.
    EXPECT_TRUE(dialogFake.calls.isEmpty());
}

TEST_F(Upgrades, OldOutputPinFieldsTakeTheKeyAfterTheirName) {
    upgrade(QStringLiteral("2.2.2"),
            lines({"<PRG>P", "<:OUT000>S|1|p=0|:COT001TSK002|Nombre|:INP004|x|:COT003TSK000|:INP001|y|:OUT002|",
                   "<:OUT001>S|:COT000TSK000|sin clave|", "</PRG>"}));
    // The field right after an old pin field never counts; the rewriting ends where no key field follows.
    EXPECT_EQ(core.Regpropval(QStringLiteral(":OUT000"), QStringLiteral("ALL")),
              QStringLiteral("S|1|p=0|:INP004|Nombre|:INP004|x|:OUT002|:INP001|y|:OUT002|"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":OUT001"), QStringLiteral("ALL")),
              QStringLiteral("S|:COT000TSK000|sin clave|"));
    EXPECT_EQ(dialogFake.messages(), QStringList{QStringLiteral("El archivo ha sido actualizado")});
}

TEST_F(Upgrades, IntermediateVariablesAreCutAfterSixtyThree) {
    QString vri = QStringLiteral("\r\n<VRI>Intermedias|71||71|\r\n<:VRI000>v0|1|p=0|||||");
    QString uses = QStringLiteral("\r\n<:USO000>|:VRI000");
    for (int i = 1; i <= 70; ++i) {
        const QString key = QStringLiteral(":VRI%1").arg(i, 3, 10, QLatin1Char('0'));
        vri += QStringLiteral("\r\n<%1>v%2|1|p=%2|||||").arg(key).arg(i);
        uses += QLatin1Char('|') + key;
    }
    upgrade(QStringLiteral("3.2.1"),
            QStringLiteral("\r\n<PRG>P") + vri + QStringLiteral("\r\n</VRI>") + uses + QStringLiteral("|\r\n</PRG>"));
    EXPECT_TRUE(text().contains(QStringLiteral("<:VRI000>")));
    EXPECT_TRUE(text().contains(QStringLiteral("<:VRI063>v63|")));
    EXPECT_FALSE(text().contains(QStringLiteral("<:VRI064>")));
    EXPECT_TRUE(text().contains(QStringLiteral("<:VRI063>v63|1|p=63|||||\r\n</VRI>")));
}

TEST_F(Upgrades, EveryManeuverOfAnOldFileGetsItsBehaviourToken) {
    upgrade(QStringLiteral("2.2.2"), lines({"<PRG>P", "<:MNB000EST000TSK000>|a|", "<:MNB001EST000TSK000>|FLG.x|",
                                            "<:MNB002EST000TSK000>|b|", "<:MNB003EST000TSK000>|c|", "</PRG>"}));
    EXPECT_EQ(text(),
              lines({"<PRG>P", "<:MNB000EST000TSK000>|FLG.BHV000.All;a;XTN.NOV000.No_Var|",
                     "<:MNB001EST000TSK000>|FLG.x|", "<:MNB002EST000TSK000>|FLG.BHV000.All;b;XTN.NOV000.No_Var|",
                     "<:MNB003EST000TSK000>|FLG.BHV000.All;c;XTN.NOV000.No_Var|", "</PRG>"}));
}

}  // namespace
