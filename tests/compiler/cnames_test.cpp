// The C names of tasks, states and maneuver blocks: names with characters C does not take (letters of the code page
// as Spanish is written, signs of older files) are written by one rule, names given alike (in any case, a task like
// one of its states, blocks of two tasks, a block like a textual function or a name of the library's C, a name and
// the plain letters of another) are kept apart in the C text, and an application whose names do not meet keeps the
// names the generator always gave it.
#include <QDirIterator>
#include <QRegularExpression>

#include <random>

#include "buildtest.h"
#include "compiler/cnames.h"

namespace {

using Modulecompila::NamedState;
using Modulecompila::TakenNames;

// ---- One section, the blocks, the library's names ------------------------------------------------------------------

QList<NamedState> states(const QStringList& codeAndName) {
    QList<NamedState> out;
    for (const QString& s : codeAndName)
        out.append({s.section(QLatin1Char('.'), 0, 0), s.section(QLatin1Char('.'), 1)});
    return out;
}

// Every character of the code page, in a name and at its start, gives a name C takes; letters give letters.
TEST(CNames, NamesCDoesNotTakeAreWrittenByOneRule) {
    const std::pair<const char*, const char*> cases[] = {
        {"Motor_2", "Motor_2"},
        {"Vigía", "Vigia"},
        {"VIGÍA", "VIGIA"},
        {"Señal", "Senal"},
        {"Año", "Ano"},
        {"Œuvre", "OEuvre"},
        {"Straße", "Strasse"},
        {"Ærø", "AEro"},
        {"Nºª", "Noa"},
        {"µs", "us"},
        {"Paso-1.b", "Paso_1_b"},
        {"Nivel/Alto", "Nivel_Alto"},
        {"1er", "_1er"},
        {"Ðþ", "Dth"},
        {"Šž", "Sz"},
        {"ÿ", "y"},
    };
    for (const auto& [name, c] : cases)
        EXPECT_EQ(Modulecompila::cName(QString::fromUtf8(name)), QLatin1String(c)) << name;
    EXPECT_EQ(Modulecompila::cUpperName(QString::fromUtf8("Straße_Señal")), QStringLiteral("STRASSE_SENAL"));
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    static const QRegularExpression letters(QStringLiteral("^[A-Za-z]+$"));
    for (int byte = 1; byte < 256; ++byte) {
        const QChar c = ansi::charOf(static_cast<unsigned char>(byte));
        const QString inside = Modulecompila::cName(QStringLiteral("A") + c + QStringLiteral("b"));
        EXPECT_TRUE(identifier.match(inside).hasMatch()) << byte;
        EXPECT_EQ(Modulecompila::cName(inside), inside) << byte;
        if (c.isLetter() && c.category() != QChar::Letter_Modifier) {
            EXPECT_TRUE(letters.match(inside).hasMatch()) << byte << " " << inside.toStdString();
        }
        EXPECT_TRUE(identifier.match(Modulecompila::cName(QString(c) + QStringLiteral("x"))).hasMatch()) << byte;
        EXPECT_TRUE(identifier.match(Modulecompila::cUpperName(QString(c))).hasMatch()) << byte;
    }
}

TEST(CNames, ASectionKeepsItsNamesApart) {
    TakenNames fixed;
    fixed.add(QStringLiteral("main"));
    const struct {
        const char* what;
        const char* task;
        QStringList states;
        const char* taskId;
        QStringList symbols;  // of the states, in the order given
    } cases[] = {
        {"nothing meets", "PRENSA", {"EST000.Reposo", "EST001.Marcha"}, "PRENSA_S1", {"REPOSO_S1", "MARCHA_S1"}},
        {"a task and a state differing in case do not meet in C",
         "Ventana",
         {"EST000.VENTANA"},
         "Ventana_S1",
         {"VENTANA_S1"}},
        {"a task and its state",
         "VENTANA",
         {"EST000.Espera", "EST001.Ventana"},
         "VENTANA_S1",
         {"ESPERA_S1", "VENTANA_2_S1"}},
        {"states in any case",
         "T",
         {"EST000.Rapido", "EST001.RAPIDO", "EST002.rapido"},
         "T_S1",
         {"RAPIDO_S1", "RAPIDO_2_S1", "RAPIDO_3_S1"}},
        {"a new name meets a state's own",
         "T",
         {"EST000.A", "EST001.a", "EST002.A_2"},
         "T_S1",
         {"A_S1", "A_3_S1", "A_2_S1"}},
        {"a new name meets the task's", "A_2", {"EST000.A", "EST001.a"}, "A_2_S1", {"A_S1", "A_3_S1"}},
        {"a state named like the start", "T", {"EST000.Seq_Start", "EST001.Fin"}, "T_S1", {"SEQ_START_2_S1", "FIN_S1"}},
        {"a task named like the start", "SEQ_START", {"EST000.Espera"}, "SEQ_START_2_S1", {"ESPERA_S1"}},
        {"letters of the code page meet their plain letters, and the task's",
         "VIGÍA",
         {"EST000.Senal", "EST001.Señal", "EST002.Vigía", "EST003.señal"},
         "VIGIA_S1",
         {"SENAL_S1", "SENAL_2_S1", "VIGIA_2_S1", "SENAL_3_S1"}},
        {"characters C takes in no name",
         "Bomba-1",
         {"EST000.Paso.1", "EST001.Paso-1", "EST002.1er"},
         "Bomba_1_S1",
         {"PASO_1_S1", "PASO_1_2_S1", "_1ER_S1"}},
        {"blocks and states beyond 300 keep their own symbols and take no name",
         "T",
         {"EST000.Mezcla", "EST601.MEZCLA", "EST700.Mezcla_2", "EST001.mezcla"},
         "T_S1",
         {"MEZCLA_S1", "MEZCLA_S1", "MEZCLA_2_S1", "MEZCLA_3_S1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<NamedState> given = states(c.states);
        const Modulecompila::SectionNames names =
            Modulecompila::nameSection(QString::fromUtf8(c.task), given, QStringLiteral("S1"), fixed);
        EXPECT_EQ(names.taskId, QLatin1String(c.taskId));
        QStringList symbols;
        for (const NamedState& s : given) symbols << names.symbols.value(s.code);
        EXPECT_EQ(symbols, c.symbols);
        EXPECT_EQ(names.defined.first(), QStringLiteral("SEQ_START_S1"));
        EXPECT_EQ(QSet<QString>(names.defined.begin(), names.defined.end()).size(), names.defined.size());
    }
    // Another section's label keeps every name of the section apart from those of the first.
    const Modulecompila::SectionNames second =
        Modulecompila::nameSection(QStringLiteral("VENTANA"), states({"EST000.Ventana"}), QStringLiteral("S12"), fixed);
    EXPECT_EQ(second.defined, (QStringList{"SEQ_START_S12", "VENTANA_S12", "VENTANA_2_S12"}));
}

TEST(CNames, BlocksKeepTheirFunctionsApart) {
    TakenNames taken;
    taken.add(QStringLiteral("main"));
    taken.add(QStringLiteral("Temporal"));  // a textual function
    taken.addFamily(QStringLiteral("m_refresca"), QStringLiteral("_"));
    taken.add(QStringLiteral("Senal"));  // a textual function
    const QList<Modulecompila::TaskBlocks> tasks{
        {QStringLiteral("TSK000"), states({"EST601.Mezclar", "EST602.main", "EST603.Llenar"})},
        {QStringLiteral("TSK001"), states({"EST601.Mezclar", "EST602.Mezclar_2", "EST603.mezclar"})},
        {QStringLiteral("TSK002"),
         states({"EST601.Mezclar", "EST602.Temporal", "EST603.m_refresca3_", "EST604.m_refresca"})},
        {QStringLiteral("TSK003"), states({"EST601.Señal", "EST602.Llenar_Válvula", "EST603.Llenar_Valvula"})},
    };
    const QHash<QString, QString> f = Modulecompila::nameBlocks(tasks, taken);
    const QList<std::pair<const char*, const char*>> expected{
        {"EST601TSK000", "Mezclar"},          {"EST602TSK000", "main_2"},     {"EST603TSK000", "Llenar"},
        {"EST601TSK001", "Mezclar_3"},        {"EST602TSK001", "Mezclar_2"},  {"EST603TSK001", "mezclar"},
        {"EST601TSK002", "Mezclar_4"},        {"EST602TSK002", "Temporal_2"}, {"EST603TSK002", "m_refresca3__2"},
        {"EST604TSK002", "m_refresca"},       {"EST601TSK003", "Senal_2"},    {"EST602TSK003", "Llenar_Valvula"},
        {"EST603TSK003", "Llenar_Valvula_2"},
    };
    for (const auto& [key, function] : expected) EXPECT_EQ(f.value(QLatin1String(key)), QLatin1String(function)) << key;
}

// The library's names are those at file scope of its C: what a block's function would meet. Nothing else counts,
// or a block named like a local variable, a word of a comment or of the template's markers would be renamed.
TEST(CNames, TheLibrarysNamesAreTheNamesAtFileScopeOfItsC) {
    const QString dst = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvl/S08SH32.Kvl")).text;
    const QString sys = ansi::readFile(testenv::dataDir() + QStringLiteral("/Kvl/S08SH32.Sys")).text;
    ASSERT_FALSE(dst.isEmpty());
    ASSERT_FALSE(sys.isEmpty());
    TakenNames taken;
    Modulecompila::addTemplateNames(dst.section(QStringLiteral("<DST>"), 1).section(QStringLiteral("</DST>"), 0, 0),
                                    taken);
    Modulecompila::addTemplateNames(sys, taken);
    for (const char* name :
         {"main",     "Ok",     "MODO_PRUEBA", "ESTADO",       "ESCRIBE",      "m_tareas",     "m_tarea24", "m_secuen",
          "ESTADO_",  "BUF03_", "m_bufcmd",    "m_frecuencia", "m_REPOSICION", "m_TAREAS",     "aritmMul_", "integMul_",
          "m_marca2", "PTAD",   "TASKL24_",    "STKADR_",      "m_refresca0_", "m_refresca7_", "m_FREC_3"})
        EXPECT_TRUE(taken.contains(QLatin1String(name))) << name;
    for (const char* name :
         {"mascara", "salida", "valores",    "t",           "s",       "minimo", "Tareas", "estado", "IsNumeric",
          "CMD",     "LSTVAR", "Replace",    "define",      "endif",   "ifdef",  "error",  "area",   "PASADA",
          "MARCA1",  "rts",    "m_refresca", "m_refresca0", "m_FREC_", "FOR",    "NEXT",   "ENDIF"})
        EXPECT_FALSE(taken.contains(QLatin1String(name))) << name;
}

// The fixed names a section's symbols are looked up among, sorted by its tail, keep every family that makes a name
// ending with it: every family made of the pieces below, every name of up to three pieces before each tail.
TEST(CNames, TheNamesSortedByATailKeepEveryFamilyThatEndsWithIt) {
    const QStringList pieces{"", "A", "_", "S", "1", "2", "_S", "_S1", "S12", "A_S", "_SA", "A_S1"};
    const QStringList parts{"A", "_", "S", "1", "2"};
    QStringList starts{""};
    for (qsizetype i = 0; i < starts.size(); ++i)
        if (starts.at(i).size() < 3)
            for (const QString& part : parts) starts << starts.at(i) + part;
    QStringList differ;
    for (const QString& prefix : pieces) {
        for (const QString& suffix : pieces) {
            TakenNames all;
            all.addFamily(prefix, suffix);
            all.add(QStringLiteral("B_S1"));  // a tail with names of its own
            const QHash<QString, TakenNames> sorted = all.bySectionTail();
            for (const QString tail : {"_S1", "_S2", "_S12"}) {
                const TakenNames kept = sorted.value(tail, all.familiesEndingWith(tail));
                for (const QString& start : starts)
                    if (kept.contains(start + tail) != all.contains(start + tail))
                        differ << prefix + QLatin1Char('|') + suffix + QLatin1Char('|') + start + tail;
            }
        }
    }
    EXPECT_EQ(differ, QStringList());
}

// The names the generator makes for each output from a tag are taken, and no other name near them.
TEST(CNames, TheOutputNamesAreTheOnesTheGeneratorMakes) {
    TakenNames taken;
    taken.addOutputNames(QStringLiteral("m_refresca"), false);
    taken.addOutputNames(QStringLiteral("PWM_CICLO"), true);
    QSet<QString> made;
    for (int output = 0; output < 8; ++output) {
        made << QStringLiteral("m_refresca%1_").arg(output);
        for (int mode = 0; mode < 16; ++mode)
            made << QStringLiteral("PWM_CICLO%1_%2").arg(output).arg(QString::number(mode, 16).toUpper());
    }
    const QStringList ends{"", "0", "7", "8", "9", "A", "F", "G", "a", "_"};
    int found = 0;
    for (const char* prefix : {"m_refresca", "PWM_CICLO", "PWM_CICL", "m_refrescaX", ""})
        for (const QString& a : ends)
            for (const QString& b : ends)
                for (const QString& c : ends) {
                    const QString name = QLatin1String(prefix) + a + b + c;
                    EXPECT_EQ(taken.contains(name), made.contains(name)) << name.toStdString();
                    found += taken.contains(name) ? 1 : 0;
                }
    EXPECT_GT(found, 0);
}

// ---- Applications --------------------------------------------------------------------------------------------------

// A task of a generated application: its ordinary states (numbered from 000) each call a block of the task and go
// on to the next state; its blocks (numbered from 601) each switch on an output.
struct TaskShape {
    QString name;
    QStringList states;
    QStringList blocks;
    int deflt = 0;  // the default state
};

QString n3(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }

QString taskText(int t, const TaskShape& shape) {
    const QString task = QStringLiteral("TSK") + n3(t);
    QStringList l{
        QStringLiteral("<;%1>%2||3000|1500|Secuencial|50|||;EST%3%1||0|Contexto_Normal = 50 Hz|0;0;0;0||")
            .arg(task, shape.name, n3(shape.deflt)),
        QStringLiteral("<TIN%1>Entradas").arg(task),
        QStringLiteral("</TIN%1>").arg(task),
        QStringLiteral("<TOT%1>Salidas").arg(task),
        QStringLiteral("</TOT%1>").arg(task),
        QStringLiteral("<CNX%1>Conexiones").arg(task),
        QStringLiteral("</CNX%1>").arg(task),
        QStringLiteral("<ORG%1>Orígenes").arg(task),
        QStringLiteral("<:ORG000%1>;EST000%1|6000|1200||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.0.2;); __|Inicio|||")
            .arg(task),
        QStringLiteral("</ORG%1>").arg(task),
        QStringLiteral("<EST%1>Estados").arg(task)};
    const auto block = [&](int number, const QString& name, const QStringList& maneuvers,
                           const QStringList& transitions) {
        const QString k = QStringLiteral("EST") + n3(number) + task;
        l << QStringLiteral("<;%1>%2|5000|450|||||").arg(k, name) << QStringLiteral("<MNB%1>Maniobras").arg(k);
        for (int m = 0; m < maneuvers.size(); ++m)
            l << QStringLiteral("<:MNB%1%2>|%3||||||").arg(n3(m), k, maneuvers.at(m));
        l << QStringLiteral("</MNB%1>").arg(k);
        if (number <= 300) {
            l << QStringLiteral("<TRN%1>Transiciones").arg(k);
            for (int n = 0; n < transitions.size(); ++n)
                l << QStringLiteral("<:TRN%1%2>%3|6000|450||(;OPR.TST000.Tiempo;CND.CMP.>=;ARG.CTI001.1;); __||||")
                         .arg(n3(n), k, transitions.at(n));
            l << QStringLiteral("</TRN%1>").arg(k);
        }
        l << QStringLiteral("</%1>").arg(k);
    };
    for (int b = 0; b < shape.blocks.size(); ++b)
        block(601 + b, shape.blocks.at(b),
              {QStringLiteral("FLG.BHV000.All;VAR.OUT00%1.$SALIDA_%2;FNC.LET.=;CPL.SON000.$ON;XTN.NOV000.No_Var")
                   .arg((t + b) % 8)
                   .arg((t + b) % 8 + 1)},
              {});
    for (int s = 0; s < shape.states.size(); ++s) {
        QStringList calls;
        if (!shape.blocks.isEmpty()) {
            const int b = s % shape.blocks.size();
            calls << QStringLiteral(
                         "FLG.BHV000.All;VAR.EST%1.$%2;FNC.ASG.=!Llama_Bloque_1 (;CPL.NOV000.No_Var;"
                         "XTN.NOV000.No_Var")
                         .arg(n3(601 + b), shape.blocks.at(b));
        }
        block(s, shape.states.at(s), calls, {QStringLiteral(";EST%1%2").arg(n3((s + 1) % shape.states.size()), task)});
    }
    l << QStringLiteral("</EST%1>").arg(task) << QStringLiteral("</%1>").arg(task);
    return l.join(QStringLiteral("\r\n"));
}

// The textual functions, then the tasks, in the place of Una's, with one display message.
QString applicationText(const QString& una, const QStringList& textual, const QList<TaskShape>& tasks) {
    QString code = QStringLiteral("<COD>");
    for (int f = 0; f < textual.size(); ++f)
        code += QStringLiteral(
                    "\r\n<;COD%1>%2|void|void||VOD003.$Void|VOD003.$Void|VOD003.$Void|VOD003.$Void||||||||"
                    "\r\nvoid %2(void){\r\n}\r\n</COD%1>")
                    .arg(n3(f), textual.at(f));
    QString tasksText;
    for (int t = 0; t < tasks.size(); ++t) tasksText += QStringLiteral("\r\n") + taskText(t, tasks.at(t));
    QString text = una;
    const qsizetype from = text.indexOf(QStringLiteral("\r\n<COD>"));
    const qsizetype to = text.indexOf(QStringLiteral("\r\n</TSK>"));
    text.replace(from + 2, to - from - 2, code + QStringLiteral("\r\n</COD>\r\n<TSK>Tareas") + tasksText);
    text.replace(QStringLiteral("<MSG>Mensajes\r\n"),
                 QStringLiteral("<MSG>Mensajes\r\n<:MSG000>Hola|plantilla_|0|||||\r\n"));
    return text;
}

// What the C text of a generation names, and where each name stands.
struct Names {
    QStringList macros;          // of every "#define" of the sections, in order
    QHash<QString, int> values;  // of each macro of a section, by section and name ("S1 VENTANA_S1")
    QStringList textual;         // the functions of the textual code
    QStringList blocks;          // the functions of the blocks, in task and block order
    QList<QStringList> cases;    // by section: the state labels of its switch, after the start
    QList<QStringList> targets;  // by section: the targets of its transitions
    QList<QStringList> calls;    // by section: the functions its states call
    QStringList tasks;           // by section: the task's identifier in its switch
};

Names namesOf(const QString& generation, int sections, int textualFunctions) {
    Names n;
    static const QRegularExpression define(QStringLiteral("^#define (\\S+) (\\S+)$"));
    static const QRegularExpression function(QStringLiteral("^void (\\S+)\\(void\\)\\{$"));
    static const QRegularExpression label(QStringLiteral("^    ESTADO\\((\\S+)\\):$"));
    static const QRegularExpression transition(QStringLiteral("TRANSIC\\([^,]+, (\\S+)\\);"));
    static const QRegularExpression call(QStringLiteral("m_rutina0\\((\\S+)\\);"));
    static const QRegularExpression head(QStringLiteral("^  SECUEN\\((\\S+)\\)$"));
    for (int s = 1; s <= sections; ++s) {
        const QString section = QStringLiteral("S%1").arg(s);
        for (const QString& line : Generation::body(generation, QStringLiteral("DEFN ") + section).split("\r\n")) {
            const QRegularExpressionMatch m = define.match(line);
            if (!m.hasMatch()) continue;
            n.macros << m.captured(1);
            n.values.insert(section + QLatin1Char(' ') + m.captured(1), m.captured(2).toInt());
        }
        n.cases.append(QStringList());
        n.targets.append(QStringList());
        n.calls.append(QStringList());
        n.tasks.append(QString());
        for (const QString& line : Generation::body(generation, QStringLiteral("CODE ") + section).split("\r\n")) {
            const QRegularExpressionMatch m = label.match(line);
            if (m.hasMatch() && m.captured(1) != QStringLiteral("SEQ_START_") + section)
                n.cases.last() << m.captured(1);
            if (const QRegularExpressionMatch m = transition.match(line); m.hasMatch())
                n.targets.last() << m.captured(1);
            if (const QRegularExpressionMatch m = call.match(line); m.hasMatch()) n.calls.last() << m.captured(1);
            if (const QRegularExpressionMatch m = head.match(line); m.hasMatch()) n.tasks.last() = m.captured(1);
        }
    }
    for (const QString& line : Generation::body(generation, QStringLiteral("COD")).split("\r\n")) {
        const QRegularExpressionMatch m = function.match(line);
        if (!m.hasMatch()) continue;
        (n.textual.size() < textualFunctions ? n.textual : n.blocks) << m.captured(1);
    }
    return n;
}

// Names of the library's C and of the lines the generator makes from its tags, that a block could be named.
const QStringList kLibraryNames{"main",     "Ok",           "ESTADO",        "m_tareas",    "STKADR_",
                                "TASKL24_", "m_refresca0_", "SALIDA_DIG0_0", "plantilla_0", "FNC_RUTINA0"};

class CNamesOfApplications : public BuildTest {
protected:
    void SetUp() override {
        open(QStringLiteral("Una.Kvr"));
        una = text();
    }

    // The generation of an application, and the checks that hold for every one: no two names of its C text are
    // alike, and each state, transition and call reaches the element it stands for.
    Names generate(const QStringList& textual, const QList<TaskShape>& tasks) {
        setApplication(applicationText(una, textual, tasks));
        const QString generation = Generation::run(cursor, count);
        EXPECT_EQ(firstError(generation), QString());
        const Names n = namesOf(generation, static_cast<int>(tasks.size()), static_cast<int>(textual.size()));
        EXPECT_EQ(n.textual, textual);
        // C names are case-sensitive; a state's symbol is its name in upper case, so states named alike in any
        // case meet there unless they are kept apart.
        QStringList all = n.macros + n.textual + n.blocks + kLibraryNames;
        all.removeDuplicates();
        EXPECT_EQ(all.size(), n.macros.size() + n.textual.size() + n.blocks.size() + kLibraryNames.size())
            << (n.macros + n.textual + n.blocks).join(QLatin1Char(' ')).toStdString();
        int block = 0;
        for (int t = 0; t < tasks.size(); ++t) {
            const TaskShape& shape = tasks.at(t);
            const QString section = QStringLiteral("S%1 ").arg(t + 1);
            // The task's identifier is its section's number; the k-th state's label is defined as k.
            EXPECT_EQ(n.values.value(section + n.tasks.at(t)), t + 1) << n.tasks.at(t).toStdString();
            EXPECT_EQ(n.cases.at(t).size(), shape.states.size());
            for (int k = 0; k < n.cases.at(t).size(); ++k)
                EXPECT_EQ(n.values.value(section + n.cases.at(t).at(k), -1), k + 1)
                    << n.cases.at(t).at(k).toStdString();
            // Each state goes on to the next, the start to the first, the default case to the default state.
            QStringList expected{n.cases.at(t).value(0)};
            for (int k = 0; k < shape.states.size(); ++k)
                expected << n.cases.at(t).value((k + 1) % shape.states.size());
            expected << n.cases.at(t).value(shape.deflt);
            EXPECT_EQ(n.targets.at(t), expected);
            // Each state calls the block of its own task that it names.
            QStringList calls;
            for (int k = 0; k < shape.states.size() && !shape.blocks.isEmpty(); ++k)
                calls << n.blocks.value(block + k % shape.blocks.size());
            EXPECT_EQ(n.calls.at(t), calls);
            block += static_cast<int>(shape.blocks.size());
        }
        EXPECT_EQ(n.blocks.size(), block);
        return n;
    }

    QString una;
};

// Every kind of meeting at once, and the build of its C text with SDCC.
TEST_F(CNamesOfApplications, NamesAlikeAreKeptApartAndBuild) {
    const QList<TaskShape> tasks{
        {"VENTANA", {"Espera", "Ventana", "Rapido", "RAPIDO", "rapido", "Seq_Start"}, {"Mezcla", "main", "Ok"}, 1},
        {"SEQ_START", {"A", "a", "A_2"}, {"Mezcla", "Temporal", "ESTADO", "m_refresca0_", "plantilla_0"}, 2},
        {"A_2", {"A", "a", "Ventana_S3"}, {"Mezcla_2", "VENTANA_S1", "SALIDA_DIG0_0", "FNC_RUTINA0", "STKADR_"}, 0},
    };
    const Names n = generate({"Temporal", "ESPERA_S1"}, tasks);
    EXPECT_EQ(n.tasks, (QStringList{"VENTANA_S1", "SEQ_START_2_S2", "A_2_S3"}));
    EXPECT_EQ(n.cases.value(0), (QStringList{"ESPERA_2_S1", "VENTANA_2_S1", "RAPIDO_S1", "RAPIDO_2_S1", "RAPIDO_3_S1",
                                             "SEQ_START_2_S1"}));
    EXPECT_EQ(n.blocks, (QStringList{"Mezcla", "main_2", "Ok_2", "Mezcla_3", "Temporal_2", "ESTADO_2", "m_refresca0__2",
                                     "plantilla_0_2", "Mezcla_2", "VENTANA_S1_2", "SALIDA_DIG0_0_2", "FNC_RUTINA0_2",
                                     "STKADR__2"}));
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    const QString result = build();
    EXPECT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.mid(result.indexOf("********")).toStdString();
    EXPECT_FALSE(result.contains(QStringLiteral("redefined"))) << result.mid(result.indexOf("********")).toStdString();
    EXPECT_EQ(loads.images.size(), 1);
}

// Generated applications whose names are drawn, in any case, from names that meet each other and the library's.
TEST_F(CNamesOfApplications, NoTwoNamesOfGeneratedApplicationsMeet) {
    const QStringList pool{"Ventana", "Rapido",   "A",      "A_2",      "Seq_Start",   "Mezcla",       "Mezcla_2",
                           "main",    "Ok",       "ESTADO", "m_tareas", "Temporal",    "VENTANA_S1",   "STKADR_",
                           "Llenar",  "Llenar_3", "Fin_S2", "TASKL24_", "plantilla_0", "m_refresca0_", "SEQ_START_S1",
                           "Espera"};
    std::mt19937 random(20240611);
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto anyCase = [&](const QString& name) {
        switch (pick(4)) {
        case 0: return name.toUpper();
        case 1: return name.toLower();
        case 2: return name.left(1).toUpper() + name.mid(1).toLower();
        default: return name;
        }
    };
    // Textual functions are C the user writes: named like the tasks' and states' macros, never like the library.
    const QStringList textualPool{"Temporal", "Mezcla", "Llenar", "VENTANA_S1", "ESPERA_S1", "A_2_S1", "RAPIDO_S2"};
    // Names unique (as written) in their block, as the editor keeps them.
    const auto draw = [&](int count, QStringList& used, bool cased, const QStringList& from) {
        QStringList names;
        while (names.size() < count) {
            const QString drawn = from.at(pick(static_cast<int>(from.size())));
            const QString name = cased ? anyCase(drawn) : drawn;
            if (used.contains(name)) continue;
            used << name;
            names << name;
        }
        return names;
    };
    constexpr int kApplications = 60;
    int built = 0;
    for (int a = 0; a < kApplications; ++a) {
        SCOPED_TRACE(a);
        QStringList taskNames;
        QList<TaskShape> tasks;
        const int taskCount = 1 + pick(3);
        for (int t = 0; t < taskCount; ++t) {
            QStringList used;
            TaskShape shape;
            shape.name = draw(1, taskNames, true, pool).first();
            shape.states = draw(1 + pick(5), used, true, pool);
            shape.blocks = draw(pick(4), used, false, pool);
            shape.deflt = pick(static_cast<int>(shape.states.size()));
            tasks << shape;
        }
        QStringList textualUsed;
        const QStringList textual = draw(pick(3), textualUsed, false, textualPool);
        generate(textual, tasks);
        // Some of them built: SDCC takes every name.
        if (a % 20 == 0 && hasSdcc()) {
            const QString result = build();
            EXPECT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.mid(result.indexOf("****")).toStdString();
            EXPECT_FALSE(result.contains(QStringLiteral("redefined")));
            ++built;
        }
    }
    if (hasSdcc()) {
        EXPECT_EQ(built, 3);
    }
}

// The shipped examples, the default template and the test fixtures have no names that meet: every name is the one
// the generator always gave (their generated C text stays as it was, as the golden texts show for the fixtures).
TEST_F(CNamesOfApplications, ApplicationsWithoutNamesAlikeKeepTheirNames) {
    QStringList applications{testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn"),
                             testenv::fixture(QStringLiteral("simulator/cruce.Kvr"))};
    for (const char* folder : {"/Kvz", ""}) {
        const QString root = *folder ? testenv::dataDir() + QLatin1String(folder) : compilerFixture(QString());
        QDirIterator files(root, {QStringLiteral("*.Kvr")}, QDir::Files);
        while (files.hasNext()) applications << files.next();
    }
    ASSERT_EQ(applications.size(), 9);
    for (const QString& path : applications) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(core.Leerarchivo(path), -1);
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        prepare();
        for (int t = 0; t < count; ++t) {
            const QString label = QStringLiteral("S%1").arg(t + 1);
            const Modulecompila::SectionNames names = Modulecompila::sectionNames(t, label);
            EXPECT_EQ(names.taskId, core.Taskname(t) + QLatin1Char('_') + label);
            const QString suffix = QStringLiteral("TSK") + n3(t);
            for (const QString& item :
                 txt::Split(core.Listavariables(QStringLiteral(";EST") + suffix, QString()), QStringLiteral("|"))) {
                const QString code = item.left(6);
                const QString name = item.mid(7);
                EXPECT_EQ(names.symbols.value(code), name.toUpper() + QLatin1Char('_') + label) << code.toStdString();
                const int number = item.mid(3, 3).toInt();
                if (number >= 600 && number <= 699) {
                    EXPECT_EQ(Modulecompila::blockFunction(code, suffix, name), name) << code.toStdString();
                }
            }
        }
    }
}

// The default template and the shipped examples with letters of the code page in every name a user gives (the
// interface variables, the tasks' pins, tables, constants, clocks, tasks, states, textual functions), each renamed
// as the program renames: no name reaches the C text as written, and the firmware is the one of the plain names,
// byte for byte.
TEST_F(CNamesOfApplications, EveryNameWithLettersOfTheCodePageBuildsTheFirmwareOfThePlainNames) {
    if (!hasSdcc()) GTEST_SKIP() << "sdcc is not installed";
    QStringList applications{testenv::dataDir() + QStringLiteral("/Kvn/Base.Kvn")};
    QDirIterator files(testenv::dataDir() + QStringLiteral("/Kvz"), {QStringLiteral("*.Kvr")}, QDir::Files);
    while (files.hasNext()) applications << files.next();
    ASSERT_EQ(applications.size(), 4);
    static const QRegularExpression named(QStringLiteral("^<([:;](?:INP|OUT|CMD|AJS|MON|ATR|EVN|VRI|CLK|PLS|ROM|RDR|"
                                                         "KTE|MCR|TIN|TOT|TSK|EST)\\d{3}(?:TSK\\d{3})?)>"
                                                         "([^|\\r]*)\\|"),
                                          QRegularExpression::MultilineOption);
    const QString letters = QString::fromUtf8("_Señal_Año");
    for (const QString& path : applications) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_EQ(core.Leerarchivo(path), -1);
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        loads.images.clear();
        ASSERT_FALSE(build().contains(QStringLiteral("ERROR")));
        ASSERT_EQ(loads.images.size(), 1);
        const QString plain = loads.images.takeFirst();

        int renamed = 0;
        QRegularExpressionMatchIterator records = named.globalMatch(core.coreText());
        while (records.hasNext()) {
            const QRegularExpressionMatch r = records.next();
            const QString name = r.captured(2);
            const QString base = name.section(QLatin1Char('['), 0, 0);
            const QString wanted = base + letters + name.mid(base.size());
            if (name.isEmpty()) continue;
            EXPECT_EQ(core.Editanombre(r.captured(1), wanted, QString(), QString(), 0, 0, 0, 0, 0), wanted)
                << r.captured(1).toStdString();
            ++renamed;
        }
        EXPECT_GT(renamed, 40);
        QString text = core.coreText();
        for (const QString& item : txt::Split(core.Listavariables(QStringLiteral(";COD"), QString()), "|")) {
            const QString name = item.mid(7);
            text.replace(QLatin1Char('>') + name + QLatin1Char('|'),
                         QLatin1Char('>') + name + letters + QLatin1Char('|'));
            text.replace(QStringLiteral("void ") + name + QLatin1Char('('),
                         QStringLiteral("void ") + name + letters + QLatin1Char('('));
        }
        core.setCoreText(text);
        core.LoadTask(Moduleedita::Cuentaregistros(QStringLiteral(";TSK")));
        EXPECT_TRUE(core.Taskname(0).endsWith(letters));

        const QString result = build();
        EXPECT_FALSE(result.contains(QStringLiteral("ERROR"))) << result.mid(result.indexOf("****")).toStdString();
        ASSERT_EQ(loads.images.size(), 1);
        EXPECT_EQ(loads.images.first(), plain);
        EXPECT_EQ(wideOutsideComments(binText(QStringLiteral("xx.c"))), QString());
    }
}

}  // namespace
