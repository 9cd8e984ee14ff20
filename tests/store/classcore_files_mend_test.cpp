// Damage the load mends in the shipped examples: transition and origin records cut anywhere, tasks without their
// closing lines, characters no application file holds, links that name no element; and the one message that tells
// of it, naming a few and counting the rest.
#include "filestest.h"

#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHead = QStringLiteral("El archivo está dañado. Al abrirlo:");
const QString kFoot = QStringLiteral("El archivo en disco no cambia hasta que se guarde.");

class MendedFiles : public FilesTest {
protected:
    // The example's file text with its first line that begins so changed by edit.
    QString exampleWith(const char* example, const QString& lineStart, const std::function<QString(QString)>& edit) {
        QString file = fileText(programPath(QStringLiteral("Kvz/%1.Kvr").arg(QLatin1String(example))));
        const qsizetype at = file.indexOf(kCrLf + lineStart) + 2;
        const qsizetype end = file.indexOf(kCrLf, at);
        EXPECT_GT(at, 1) << lineStart.toStdString();
        return file.replace(at, end - at, edit(file.mid(at, end - at)));
    }
    // Opens the text as a file; answers the notes of the message it tells ("" when there is none).
    QStringList open(const QString& text) {
        const QString path = workPath(QStringLiteral("Dañada.Kvr"));
        EXPECT_TRUE(ansi::writeFileAtomic(path, text));
        EXPECT_EQ(core.Leerarchivo(path), -1);
        dialogFake.calls.clear();
        core.tellLoadRepairs();
        const QStringList told = dialogFake.messages();
        if (told.isEmpty()) return {};
        EXPECT_EQ(told.size(), 1);
        QStringList lines = told.first().split(kCrLf);
        EXPECT_EQ(lines.takeFirst(), kHead);
        EXPECT_EQ(lines.takeLast(), kFoot);
        for (QString& line : lines) line.remove(0, 2);  // "- "
        return lines;
    }
    // What the example's load gives whole.
    QString clean(const char* example) {
        EXPECT_EQ(core.Leerarchivo(programPath(QStringLiteral("Kvz/%1.Kvr").arg(QLatin1String(example)))), -1);
        return text();
    }
};

// Every cut of a transition and of an origin record: one whose condition is whole (it ends with its end token) gets
// its missing fields back empty; any other (its condition, its target or its key cut) is taken out. The rest of the
// application is what the whole file gives.
TEST_F(MendedFiles, ATransitionOrOriginRecordCutAnywhereIsCompletedOrTakenOut) {
    const struct {
        const char* example;
        const char* record;
        const char* completed;
        const char* removed;
    } records[] = {
        {"Bomba", "<:TRN001EST001TSK000>", "BOMBA: se completó la transición de Bombeo a Falla, que estaba cortada",
         "BOMBA: se quitó la transición de Bombeo a Falla, que estaba cortada"},
        {"Semaforo", "<:ORG000TSK000>", "SEMAFORO: se completó el origen hacia Verde, que estaba cortado",
         "SEMAFORO: se quitó el origen hacia Verde, que estaba cortado"},
        {"Marcha_Paro", "<:TRN000EST001TSK000>",
         "MOTOR: se completó la transición de Marcha a Parado, que estaba cortada",
         "MOTOR: se quitó la transición de Marcha a Parado, que estaba cortada"},
    };
    for (const auto& r : records) {
        const QString whole = clean(r.example);
        const QString key = QLatin1String(r.record);
        const qsizetype at = whole.indexOf(kCrLf + key) + 2;
        const QString line = whole.mid(at, whole.indexOf(kCrLf, at) - at);
        const qsizetype condition = line.indexOf(QStringLiteral(" __|")) + 3;  // the condition's end
        const qsizetype target = line.indexOf(QLatin1Char('|'));               // field 0's end
        for (qsizetype cut = 0; cut < line.size(); ++cut) {
            SCOPED_TRACE(line.left(cut).toStdString());
            const QStringList notes = open(exampleWith(r.example, key, [cut](QString l) { return l.left(cut); }));
            QString expected = whole;
            if (cut >= condition) {
                expected.replace(at, line.size(),
                                 line.left(cut) + QString(9 - line.left(cut).count(QLatin1Char('|')) - 1, u'|'));
                EXPECT_EQ(notes, QStringList{QString::fromUtf8(r.completed)});
            } else {
                expected.remove(at - 2, line.size() + 2);
                if (cut > target) {
                    EXPECT_EQ(notes, QStringList{QString::fromUtf8(r.removed)});
                } else {
                    ASSERT_EQ(notes.size(), 1);
                    EXPECT_TRUE(notes.first().contains(QStringLiteral(": se quitó un"))) << notes.first().toStdString();
                }
            }
            EXPECT_EQ(text(), expected);
        }
    }
}

// Tasks whose closing lines are missing, one, several or all of them, get them back where they stood.
TEST_F(MendedFiles, EveryTaskWithoutItsClosingLineGetsItBack) {
    clean("Bomba");
    for (int t = 1; t < 4; ++t) core.Adminedicion(QStringLiteral("TSK.CLONAR"), QStringLiteral(";TSK000"));
    QString cloned = workPath(QStringLiteral("Clonada.Kvr"));
    ASSERT_TRUE(core.Guardarchivo(cloned, Moduledraw::Textodibujos()));
    const QString file = fileText(cloned);
    ASSERT_EQ(core.Leerarchivo(cloned), -1);
    const QString whole = text();
    QStringList names;
    for (int t = 0; t < 4; ++t) names << core.Regpropval(QStringLiteral(";TSK00%1").arg(t), QStringLiteral("0"));
    for (const QList<int>& missing : QList<QList<int>>{{0}, {3}, {1, 2}, {0, 1, 2, 3}}) {
        QString damaged = file;
        QStringList expected;
        for (const int t : missing) {
            ASSERT_EQ(damaged.count(QStringLiteral("\r\n</TSK00%1>\r\n").arg(t)), 1);
            damaged.replace(QStringLiteral("\r\n</TSK00%1>\r\n").arg(t), kCrLf);
            expected << names.at(t) + QStringLiteral(": se agregó la línea de cierre de la tarea");
        }
        EXPECT_EQ(open(damaged), expected);
        EXPECT_EQ(text(), whole);
    }
}

// Control characters but the tab (textual functions hold C code) are taken out of every line that holds them, each
// line named by its number in the file and its key; the message names four and counts the rest, or names five.
TEST_F(MendedFiles, CharactersNoApplicationFileHoldsAreTakenOutLineByLine) {
    const QString code = QStringLiteral("void Temporal(void){\r\n");
    QString file = fileText(programPath(QStringLiteral("Kvz/Bomba.Kvr")));
    ASSERT_EQ(file.count(code), 1);
    file.replace(code, code + QStringLiteral("\tm_loca(0) = 1;\r\n"));
    const QString path = workPath(QStringLiteral("Bomba.Kvr"));
    ASSERT_TRUE(ansi::writeFileAtomic(path, file));
    ASSERT_EQ(core.Leerarchivo(path), -1);
    const QString whole = text();
    ASSERT_TRUE(whole.contains(QStringLiteral("\tm_loca(0) = 1;")));

    QString damaged = file;
    damaged.replace(QStringLiteral("<;EST001TSK000>Bombeo|"),
                    QStringLiteral("<;EST001TSK000>Bo\x01mb\x1B") + QChar(0) + QStringLiteral("eo|"));
    damaged.replace(QStringLiteral("<:TIN001TSK000>Nivel_Alto|"),
                    QStringLiteral("<:TIN001TSK000>Nivel") + QChar(0) + QStringLiteral("_Alto|"));
    EXPECT_EQ(open(damaged),
              (QStringList{QStringLiteral("Línea 273 (:TIN001TSK000): se quitó 1 carácter nulo"),
                           QStringLiteral("Línea 321 (;EST001TSK000): se quitaron 3 caracteres de control")}));
    EXPECT_EQ(text(), whole);

    for (const int lines : {5, 9}) {
        damaged = file;
        for (int i = 0; i < lines; ++i) {
            const QString key = i < 8 ? QStringLiteral("<:INP00%1>").arg(i) : QStringLiteral("<:OUT000>");
            damaged.replace(key, key + QChar(0));
        }
        const QStringList notes = open(damaged);
        ASSERT_EQ(notes.size(), 5);
        EXPECT_EQ(notes.last() == QStringLiteral("y 5 más"), lines == 9) << notes.last().toStdString();
        EXPECT_EQ(notes.first(), QStringLiteral("Línea 26 (:INP000): se quitó 1 carácter nulo"));
        EXPECT_EQ(text(), whole);
        // Told once.
        dialogFake.calls.clear();
        core.tellLoadRepairs();
        EXPECT_TRUE(dialogFake.messages().isEmpty());
    }
}

// Damaged numbers: the set-point table and the trace map that the load fits to them are told where they changed in a
// file of this version, whose own save made them fit; in an older file the fitting is part of its upgrade. A number
// that is only held within bounds where it is read (a table's count, a block's or a state's place) changes nothing.
TEST_F(MendedFiles, FittingsToDamagedNumbersAreToldInFilesOfThisVersion) {
    const QString trace = QStringLiteral("Trazado: se rehízo su mapa de registros con las cantidades de :DVC014");
    const QString setPoints = QStringLiteral("Ajustes: se ajustó su tabla de valores (:TBL001) a sus tamaños");
    const struct {
        const char* line;
        const char* becomes;
        QString note;
    } cases[] = {
        {"<:DVC014>Trazado|SYSTEM|200|8|8|1|", "<:DVC014>Trazado|SYSTEM|200|8|8|9E9|", trace},
        {"<:DVC014>Trazado|SYSTEM|200|8|8|1|", "<:DVC014>Trazado|SYSTEM|200|8|8|-5|", trace},
        {"<:TBL001>Tbl_Ajustes||FIND=>AJS|0;0|", "<:TBL001>Tbl_Ajustes||FIND=>AJS|0;0;7;7;7|", setPoints},
        {"<:AJS000>setpoint_1|1|", "<:AJS000>setpoint_1|9E9|", trace},
        {"<:ROM000>tabla_1[1]|1|", "<:ROM000>tabla_1[1]|99999|", QString()},
        {"<;TSK000>BOMBA||6000|750|", "<;TSK000>BOMBA||9E99|-750|", QString()},
        {"<;EST001TSK000>Bombeo|8510|1490|", "<;EST001TSK000>Bombeo|9E9|abc|", QString()},
    };
    for (const char* version : {"4.3.1", "4.3.0"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(version) + " " + c.becomes);
            QString file = fileText(programPath(QStringLiteral("Kvz/Bomba.Kvr")));
            ASSERT_EQ(file.count(QLatin1String(c.line)), 1);
            file.replace(QLatin1String(c.line), QLatin1String(c.becomes));
            file.replace(QStringLiteral("(Vr.4.3.1)"), QStringLiteral("(Vr.%1)").arg(QLatin1String(version)));
            const bool told = !c.note.isEmpty() && QLatin1String(version) == QLatin1String("4.3.1");
            EXPECT_EQ(open(file), told ? QStringList{c.note} : QStringList());
            EXPECT_EQ(core.isFileText(), c.note.isEmpty());
        }
}

// The links of the view, of a pin or a connection record, whose end names no element are named; they stay in the
// application as the file holds it. A link to an element the view does not draw, and an output pin's intermediate
// variable, are not links of the view that name nothing.
TEST_F(MendedFiles, LinksThatNameNoElementAreNamedAndKept) {
    const struct {
        const char* line;
        const char* becomes;
        const char* note;  // "" for none
    } cases[] = {
        {"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||:INP020||",
         "BOMBA: no se dibuja el enlace de Termico con INP020, que no existe"},
        {"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:MON004||",
         "BOMBA: no se dibuja el enlace de Alarma con MON004, que no existe"},
        {"<CNXTSK000>Conexiones", "<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Enlace|||:TOT001TSK000||:ATR007|||",
         "BOMBA: no se dibuja la conexión Enlace con ATR007, que no existe"},
        {"<CNXTSK000>Conexiones", "<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Enlace|||:TOT009TSK000||:ATR000|||",
         "BOMBA: no se dibuja la conexión Enlace con TOT009TSK000, que no existe"},
        {"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||:EVN000||", ""},
        {"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:VRI005||", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.becomes);
        QString file = fileText(programPath(QStringLiteral("Kvz/Bomba.Kvr")));
        ASSERT_EQ(file.count(QLatin1String(c.line)), 1);
        file.replace(QLatin1String(c.line), QString::fromUtf8(c.becomes));
        EXPECT_EQ(open(file), *c.note ? QStringList{QString::fromUtf8(c.note)} : QStringList());
        EXPECT_TRUE(core.isFileText());
    }
}

}  // namespace
