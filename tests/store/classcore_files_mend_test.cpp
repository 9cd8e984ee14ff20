// Damage the load mends in the shipped examples: transition and origin records cut anywhere, tasks without their
// closing lines, characters no application file holds, links that name no element; and the one message that tells
// of it, naming a few and counting the rest.
#include "filestest.h"

#include <functional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kHead = QStringLiteral("El archivo está dañado. Al abrirlo:");
const QString kFoot = QStringLiteral("El archivo en disco no cambia hasta que se guarde.");

// The connection gesture's drop on its target at once.
class DropOn final : public Classcore::ConnectionWait {
public:
    DropOn(Classcore& core, QString target) : m_core(core), m_target(std::move(target)) {}
    void run() override { m_core.Finalconexion(m_target); }
    void end() override {}

private:
    Classcore& m_core;
    QString m_target;
};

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

// The links of the view, of a pin or a connection record, whose end names no element are taken out, in a file of
// this version and of an older one: the pin is left unlinked (an output pin links to the variable that copies it),
// the connection record goes. The application counts as changed; saved, it opens as it was saved, with no word. A link
// to an element the view does not draw, and an output pin's intermediate variable, are left as they are.
TEST_F(MendedFiles, LinksThatNameNoElementAreTakenOutAndTheSavedFileOpensWithNoWord) {
    using Lines = std::vector<std::pair<const char*, const char*>>;
    const struct {
        Lines damage;  // lines of the shipped file, each with what it becomes
        std::vector<const char*> notes;
        Lines mended;  // lines of the whole file's application that the load leaves changed so
    } cases[] = {
        {{{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||:INP020||"}},
         {"BOMBA: se quitó el enlace de Termico con INP020, que no existe"},
         {{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||||"}}},
        {{{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||c||"}},
         {"BOMBA: se quitó el enlace de Termico con c, que no existe"},
         {{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||||"}}},
        {{{"<:TIN003TSK000>Reponer|||:INP003||", "<:TIN003TSK000>Reponer|||:TOT000TSK004||"}},
         {"BOMBA: se quitó el enlace de Reponer con TOT000TSK004, que no existe"},
         {{"<:TIN003TSK000>Reponer|||:INP003||", "<:TIN003TSK000>Reponer|||||"}}},
        {{{"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:MON004||"}},
         {"BOMBA: se quitó el enlace de Alarma con MON004, que no existe"},
         {}},
        {{{"<CNXTSK000>Conexiones", "<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Enlace|||:TOT001TSK000||:ATR007|||"}},
         {"BOMBA: se quitó la conexión Enlace con ATR007, que no existe"},
         {}},
        {{{"<CNXTSK000>Conexiones", "<CNXTSK000>Conexiones\r\n<:CNX000TSK000>Enlace|||:TOT009TSK000||:ATR000|||"}},
         {"BOMBA: se quitó la conexión Enlace con TOT009TSK000, que no existe"},
         {}},
        {{{"<:TIN000TSK000>Nivel_Bajo|||:INP000||", "<:TIN000TSK000>Nivel_Bajo|||:INP077||"},
          {"<:TIN001TSK000>Nivel_Alto|||:INP001||", "<:TIN001TSK000>Nivel_Alto|||:INP077||"}},
         {"BOMBA: se quitó el enlace de Nivel_Bajo con INP077, que no existe",
          "BOMBA: se quitó el enlace de Nivel_Alto con INP077, que no existe"},
         {{"<:TIN000TSK000>Nivel_Bajo|||:INP000||", "<:TIN000TSK000>Nivel_Bajo|||||"},
          {"<:TIN001TSK000>Nivel_Alto|||:INP001||", "<:TIN001TSK000>Nivel_Alto|||||"}}},
        {{{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||:EVN000||"}},
         {},
         {{"<:TIN002TSK000>Termico|||:INP002||", "<:TIN002TSK000>Termico|||:EVN000||"}}},
        {{{"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:VRI005||"}},
         {},
         {{"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:VRI005||"}}},
    };
    const QString whole = clean("Bomba");
    const QString saved = workPath(QStringLiteral("Guardada.Kvr"));
    for (const char* version : {"4.3.1", "4.3.0"})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(version) + " " + c.damage.front().second);
            QString file = fileText(programPath(QStringLiteral("Kvz/Bomba.Kvr")));
            file.replace(QStringLiteral("(Vr.4.3.1)"), QStringLiteral("(Vr.%1)").arg(QLatin1String(version)));
            for (const auto& [line, becomes] : c.damage) {
                ASSERT_EQ(file.count(QLatin1String(line)), 1);
                file.replace(QLatin1String(line), QString::fromUtf8(becomes));
            }
            QString expected = whole;
            for (const auto& [line, becomes] : c.mended) expected.replace(QLatin1String(line), QLatin1String(becomes));
            QStringList notes;
            for (const char* note : c.notes) notes << QString::fromUtf8(note);
            EXPECT_EQ(open(file), notes);
            EXPECT_EQ(text(), expected);
            EXPECT_EQ(core.isFileText(), notes.isEmpty());

            QString path = saved;
            ASSERT_TRUE(core.Guardarchivo(path, Moduledraw::Textodibujos()));
            EXPECT_EQ(open(fileText(saved)), QStringList());
            EXPECT_EQ(text(), expected);
        }
}

// An output pin whose variable is not there, and that no other variable copies, gets an intermediate variable as
// every output pin that feeds nothing has.
TEST_F(MendedFiles, AnOutputPinLeftUnlinkedGetsItsIntermediateVariable) {
    QString file = fileText(programPath(QStringLiteral("Kvz/Bomba.Kvr")));
    for (const auto& [line, becomes] :
         {std::pair{"<:OUT001>Alarma|1|p=1|:TOT001TSK000|", "<:OUT001>Alarma|1|p=1||"},
          std::pair{"<:TOT001TSK000>Alarma|||:OUT001||", "<:TOT001TSK000>Alarma|||:OUT009||"}}) {
        ASSERT_EQ(file.count(QLatin1String(line)), 1);
        file.replace(QLatin1String(line), QLatin1String(becomes));
    }
    EXPECT_EQ(open(file), QStringList{QStringLiteral("BOMBA: se quitó el enlace de Alarma con OUT009, que no existe")});
    EXPECT_EQ(core.Regpropval(QStringLiteral(":TOT001TSK000"), QStringLiteral("3")), QStringLiteral(":VRI000"));
    EXPECT_EQ(core.Regpropval(QStringLiteral(":VRI000"), QStringLiteral("0")), QStringLiteral(":TOT001TSK000"));
    QString path = workPath(QStringLiteral("Guardada.Kvr"));
    ASSERT_TRUE(core.Guardarchivo(path, Moduledraw::Textodibujos()));
    const QString mended = text();
    EXPECT_EQ(open(fileText(path)), QStringList());
    EXPECT_EQ(text(), mended);
}

// A monitor or memory that a task output pin drives, beside the output the pin names or alone, removed as Quitar
// Monitor and Quitar No Volátil remove it: no pin and no connection record names it any more, so that the program's
// own save opens with no word.
TEST_F(MendedFiles, AVariableATaskOutputPinDrivesGoesWithItsLinks) {
    for (const char* variable : {":MON000", ":ATR000"})
        for (const bool alone : {false, true}) {
            SCOPED_TRACE(std::string(variable) + (alone ? " alone" : " beside the output"));
            clean("Bomba");
            if (alone) core.Quitarconexion(QStringLiteral(":OUT001"));
            DropOn drop(core, QLatin1String(variable));
            core.setConnectionWait(&drop);
            core.Inicioconexion(QStringLiteral(":TOT001TSK000"), QString(), QString(), QString());
            core.setConnectionWait(nullptr);
            const QString linked = QStringLiteral("|%1|").arg(QLatin1String(variable));
            ASSERT_TRUE(text().contains(linked));

            core.Quitarregistro(QLatin1String(variable), QLatin1String(variable).mid(1, 3), 0, -1);
            EXPECT_FALSE(text().contains(linked));
            EXPECT_EQ(core.Regpropval(QStringLiteral(":TOT001TSK000"), QStringLiteral("3")),
                      alone ? QStringLiteral(":VRI000") : QStringLiteral(":OUT001"));
            QString path = workPath(QStringLiteral("Guardada.Kvr"));
            ASSERT_TRUE(core.Guardarchivo(path, Moduledraw::Textodibujos()));
            EXPECT_EQ(open(fileText(path)), QStringList());
        }
}

// The walk that finds whether a text needs mending misses nothing the mending mends: with every line of the shipped
// applications taken out, cut in two, joined to the next, swapped with it, doubled or given a NUL, the load's mending
// gives what the mending alone gives.
TEST_F(MendedFiles, TheWalkBeforeTheMendingMissesNothingItMends) {
    const std::vector<std::pair<const char*, std::function<void(QStringList&, qsizetype)>>> damages = {
        {"taken out", [](QStringList& l, qsizetype k) { l.removeAt(k); }},
        {"cut", [](QStringList& l, qsizetype k) { l[k].truncate(l[k].size() / 2); }},
        {"joined", [](QStringList& l, qsizetype k) { l[k] += l.takeAt(k + 1); }},
        {"swapped", [](QStringList& l, qsizetype k) { l.swapItemsAt(k, k + 1); }},
        {"doubled", [](QStringList& l, qsizetype k) { l.insert(k, l.at(k)); }},
        {"NUL", [](QStringList& l, qsizetype k) { l[k].insert(l[k].size() / 2, QChar(0)); }},
    };
    int mended = 0;
    int whole = 0;
    for (const char* example : {"Kvz/Bomba.Kvr", "Kvz/Marcha_Paro.Kvr", "Kvz/Semaforo.Kvr", "Kvn/Base.Kvn"}) {
        ASSERT_EQ(core.Leerarchivo(programPath(QLatin1String(example))), -1);
        const QStringList lines = text().split(kCrLf);
        for (qsizetype k = 1; k + 1 < lines.size(); ++k)
            for (const auto& [what, damage] : damages) {
                QStringList damaged = lines;
                damage(damaged, k);
                const QString t = damaged.join(kCrLf);
                const auto alone = files.mended(t, false);
                ASSERT_EQ(files.mended(t, true), alone) << example << ": line " << k << " " << what;
                ++(alone.second.isEmpty() ? whole : mended);
            }
    }
    // Both kinds were met.
    EXPECT_GT(mended, 1000);
    EXPECT_GT(whole, 1000);
}

}  // namespace
