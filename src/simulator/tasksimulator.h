#pragma once
// The task simulator: the variable store of four-character names with its alias map and edge images, the
// translator that turns the application's tasks into a line program, and the interpreter that runs that program
// one pass per tick.
//
// Line program, one line per CR LF, one section per task:
//   TSKnnn, RST(name)..., SECnnn,
//   start blocks EST000sfx / TRN{EST001sfx,(condition)} / BRK000sfx,
//   state blocks ESTsss sfx / MNB{action}... / TRN{ESTddd sfx,(condition)}... / BRKsss sfx,
//   CLSnnn, the "Todos" TRN lines, ENDnnn
// where sfx is "TSK" + nnn and program state sss is the application state + 1 (000 is the start pseudo-state).
// Conditions are terms "(name ?ON|OFF|EDGE)", "(a op b)", "(TIME T> passes)" (at least that long) or
// "(TIME op passes)" joined by ");OR;(" or ");AN;(" and folded left to right; actions are "t = ON|SET|RESET|x",
// "t op x" or "t =? a cmp b x y".
//
// The store, the alias map and the program are texts in the documented layouts at the boundary; inside they are
// vectors with a hash by name, and the program is parsed once into lines with their operands resolved.
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <vector>

class Classcore;

class TaskSimulator {
public:
    // Tasks that have store entries (ST00..ST23).
    static constexpr int kTasks = 24;
    // Program lines handled at most in one pass.
    static constexpr int kLinesPerPass = 10000;

    TaskSimulator();

    // ---- Variable store and environment ----------------------------------------------------------------------
    // Builds the alias map (simulated inputs and outputs, the variables that task pins feed, constants, pulses,
    // system operands, task locals) and the store from the application, and resets the edge images.
    void Creaentorno(Classcore& core);
    qint32 Leevariable(const QString& name) const;
    void Fijavariable(const QString& name, qint32 value);
    qint32 Leeconstante(const QString& reference) const;
    QString Buscaalias(const QString& reference) const;
    // An operand token without its kind and first "." ("TIN001.Marcha", "KTE001.#Uno") as a store name, a number,
    // or "" when it has no alias. Task pins are read with the suffix of the task being translated.
    QString Resuelvenombre(const QString& operand) const;
    // Reads ST00..ST23, LDSP and QT00..QT07 into the status text and hands it to the publisher.
    void Publicaestados();
    // 24 pairs of hex digits (the state words), "|", LDSP and QT00..QT07 as four hex digits each.
    QString statusText() const;
    // The store as text: "|||||" and one entry name "=" value "|" per variable.
    QString storeText() const;
    // The alias map as text: one entry "|" alias "=" reference "=" value per alias.
    QString aliasText() const;

    // ---- Translator ------------------------------------------------------------------------------------------
    // The body of the application block, ending with CR LF, as a line program; task pins enter the alias map.
    QString Traduceaplicacion(const QString& text);
    QString Traducecondicion(const QString& tokens) const;
    QString Traducemaniobra(const QString& tokens, QString& header) const;
    // The first task number of the last translation that has no store entries (24 and above), or -1.
    int taskOutOfRange() const { return m_taskOutOfRange; }

    // ---- Interpreter -----------------------------------------------------------------------------------------
    // Takes a line program; the pass state of every task starts again.
    void setProgram(const QString& program);
    const QString& program() const { return m_programText; }
    // One pass: clocks, inputs, then every task's reset lines, current state block, "Todos" transitions and end.
    void Ejecutaciclo();
    void Avanzareloj();
    void Leeentradas();
    void Actualizaflancos();
    int Leeflanco(const QString& name) const;
    QString Entraestado(int task);
    void Cierraciclo(int task);
    void Cambiaestado(int task, qint32 target);
    int Tiempoestado(int task, qint32 limit) const;
    // a op b on 32-bit values, wrapping; "=?" answers a when condition is -1, else b. Division by zero gives 0.
    qint32 Calculaoperacion(qint32 a, const QString& op, qint32 b, int condition = 0);
    static int Evaluacomparacion(qint32 a, const QString& op, qint32 b);
    static void Combinaresultado(bool& result, bool orLink, bool value);

    // ---- Wiring ----------------------------------------------------------------------------------------------
    // The read-in list of every pass: items name "=" key "=" value joined by "|" (the "READ_SIP" answer).
    void setInputSource(std::function<QString()> source) { m_inputSource = std::move(source); }
    // Receives the status text after every pass.
    void setPublisher(std::function<void(const QString&)> publish) { m_publish = std::move(publish); }
    // Told once per pass that had a division by zero.
    void setDivisionNote(std::function<void()> note) { m_divisionNote = std::move(note); }

    int timeBase() const { return m_timeBase; }

private:
    struct Alias {
        QString alias;
        QString reference;
        QString value;
    };
    // A name or a number of the program: a literal, a store slot (-1: absent, reads 0) or the time in state.
    struct Operand {
        enum class Kind : quint8 { Literal, Variable, Time } kind = Kind::Variable;
        qint32 value = 0;
        int slot = -1;
    };
    enum class Op : quint8 { Set, Add, Sub, Or, And, Xor, Mul, Div, Shr, Shl, CondSet, None };
    enum class Cmp : quint8 { Gt, Lt, Ge, Le, Eq, Ne, An, None };
    struct Action {
        enum class Kind : quint8 { None, Constant, Assign, Calc, Conditional } kind = Kind::None;
        int target = -1;
        qint32 constant = 0;
        Op op = Op::None;
        Cmp cmp = Cmp::None;
        Operand a, b, x, y;
    };
    struct Term {
        enum class Kind : quint8 { LinkOr, LinkAnd, On, Off, Edge, Compare, Time, False } kind = Kind::False;
        int slot = -1;
        Cmp cmp = Cmp::None;
        Operand left, right;
    };
    struct Line {
        enum class Kind : quint8 { Other, Tsk, Rst, Sec, Est, Mnb, Trn, Brk, Cls, End } kind = Kind::Other;
        int task = 0;       // SEC: the task
        int slot = -1;      // RST: the variable
        int cls = -1;       // SEC: its CLS line
        bool ends = false;  // TSK: an END line of its number follows
        int target = 0;     // TRN: program state, -1 for the previous state
        int index = -1;     // MNB: action, TRN: first term
        int count = 0;      // TRN: terms
        int stateKey = -1;  // EST: program state * 1000 + task
    };

    int addVariable(const QString& name, qint32 value);
    int slotOf(const QString& name) const { return m_slots.value(name, -1); }
    qint32 valueOf(int slot) const { return slot >= 0 ? m_values[static_cast<size_t>(slot)] : 0; }
    void setValue(int slot, qint32 value) {
        if (slot >= 0) m_values[static_cast<size_t>(slot)] = value;
    }
    void addAlias(const QString& alias, const QString& reference, const QString& value);
    void addListing(const QString& listing);
    // The slot of prefix + the task's two digits ("ST", "SC", "SA"), -1 when the store has none.
    int taskSlot(const char* prefix, int task) const;
    int taskVariable(const char* prefix, int task) const;
    // Entraestado without its text: the task's state word after the entry.
    qint32 enterState(int task);

    Operand operandOf(const QString& text) const;
    qint32 read(const Operand& operand, int task) const;
    Action compileAction(const QString& line) const;
    void compileCondition(const QString& line, Line& out);
    void runAction(const Action& action, int task);
    bool holds(const Line& line, int task) const;
    static Op opOf(const QString& word);
    static Cmp cmpOf(const QString& word);
    static bool compare(qint32 a, Cmp cmp, qint32 b);
    qint32 calculate(qint32 a, Op op, qint32 b);
    int findStateLine(int from, int state, int task) const;

    // Store and edge images, item by item.
    QStringList m_names;
    std::vector<qint32> m_values;
    std::vector<qint32> m_previous;
    std::vector<quint8> m_edges;
    QHash<QString, int> m_slots;
    std::array<int, kTasks> m_stateSlots{};
    std::array<int, kTasks> m_timeSlots{};
    std::array<int, kTasks> m_returnSlots{};
    // Alias map in order, with the first entry of every reference.
    std::vector<Alias> m_aliases;
    QHash<QString, int> m_firstAlias;

    // Translation.
    int m_timeBase = 20;
    QString m_translationTask;
    int m_taskOutOfRange = -1;

    // Program.
    QString m_programText;
    std::vector<Line> m_lines;
    std::vector<Action> m_actions;
    std::vector<Term> m_terms;
    QHash<int, std::vector<int>> m_stateLines;  // program state and task -> EST lines in program order
    std::vector<qint32> m_entryValues;          // per task number, 0..999
    int m_currentTask = 0;
    int m_clsLine = -1;

    // Clocks.
    int m_clock1 = 0;
    int m_clock2 = 0;
    int m_clock3 = 0;
    int m_pulses = 0;
    std::array<int, 3> m_clockSlots{};
    std::array<int, 8> m_pulseSlots{};

    bool m_divided = false;
    std::function<QString()> m_inputSource;
    std::function<void(const QString&)> m_publish;
    std::function<void()> m_divisionNote;
};
