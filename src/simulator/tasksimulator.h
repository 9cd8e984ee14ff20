#pragma once
// The task simulator: the variable store of four-character names with its alias map and edge images, the
// translator that turns the application's tasks into a line program, and the interpreter that runs that program
// pass by pass. Where the simulator could differ from the firmware that the build makes of the same application, it
// does what the firmware does.
//
// Line program, one line per CR LF: BAS and the frequency of the controller's cycle (the passes of every task in a
// second), the power-up section ARR (the power-up and restart blocks of every task, closed by ENB, run once before
// the first pass), then one section per task:
//   TSKnnn, FRQ and the task's frequency, the before-pass block's lines, RST(name)..., SECnnn,
//   the start block EST000sfx / TRN{ESTfff sfx,(TIME T> ticks)} / BRK000sfx (fff the first state of the task's
//     block, the time that of origin 000; none for a task without an ordinary state),
//   state blocks ESTsss sfx / [INI, entry lines, ENB] / lines / TRN{ESTddd sfx,(condition)}... /
//     [FIN, exit lines, ENB] / [SEG] / BRKsss sfx,
//   CLSnnn, the TRN lines of the other origins (from any state), ENDnnn, the after-pass block's lines,
// and last CLR(name) for every command that a condition compares and clears: the controller clears it at the end of
// every pass.
// where sfx is "TSK" + nnn and program state sss is the application state + 1 (000 is the start pseudo-state).
// Lines are MNB{action} or the lines of conditional blocks and loops: IFC{a cmp b} / ELS / ENB and
// LPU{v from to step} or LPD{...} / ENB. INI runs its lines in the first pass in a state, FIN in a pass whose state
// asked for a transition; SEG marks a state that counts its time in seconds.
// Conditions are terms "(name ?ON|OFF|EDGE)", "(a op b)", "(TIME T> ticks)" (the state's time at least that long)
// or "(TIME op ticks)" joined by ");OR;(" or ");AN;(" and read as C reads them ("and" before "or"); the ticks are
// those of a time constant, while the state's time compared with anything else is the name TMST, read as it
// stands ("(TMST >= LA00)"); a group whose operand was never chosen adds nothing, and a condition with any other
// term never holds; an edge is a rise since the condition was last evaluated, as the firmware's edge detectors
// see it; actions are "t = ON|SET|RESET|TOGGLE", "t = x", "t = a op b", "t op= x" or "t =? a cmp b x y".
//
// Values are the firmware's 16-bit words (0 to 65535); a number of the program is read as C reads it (a number
// that fits 16 signed bits is a word, -1 is 65535). ON, SET, a clock or a pulse that is on are 1.
//
// Time. Each tick of the simulation is a twentieth of a second of the model, run once that much time has passed on
// the simulators' run clock: every task runs as many passes as the firmware's cycle runs in that time; the clocks
// count those passes, and the time in a state counts ticks of its task's frequency (or the seconds of the one-second
// clock, in a state whose times do not fit its 16-bit counter), as the firmware counts them.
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
    // What ON and SET write, and the value of a clock or a pulse that is on.
    static constexpr qint32 kOn = 1;
    // Ticks of the simulation in a second of the model, and the passes of a program without a BAS line in a second.
    static constexpr int kTicksPerSecond = 20;

    TaskSimulator();

    // ---- Variable store and environment ----------------------------------------------------------------------
    // Builds the alias map (simulated inputs and outputs, the application's variables, constants, pulses, system
    // operands, task locals) and the store from the application, reads the frequency of the controller's cycle, and
    // sets the edge images and clocks to their start.
    void Creaentorno(Classcore& core);
    qint32 Leevariable(const QString& name) const;
    void Fijavariable(const QString& name, qint32 value);
    qint32 Leeconstante(const QString& reference) const;
    QString Buscaalias(const QString& reference) const;
    // An operand token without its kind and first "." ("TIN001.Marcha", "KTE001.#Uno", "INP000.Marcha") as a store
    // name, a number, or "" when it has no alias. Task pins are read with the suffix of the task being translated;
    // the application's inputs and outputs and its other variables are read as the build reads them.
    QString Resuelvenombre(const QString& operand) const;
    // Reads ST00..ST23, LDSP and QT00..QT07 into the status text and hands it to the publisher.
    void Publicaestados();
    // 24 groups of three hex digits, one per task: its state number in bits 0-10 with bit 11 set in the pass that
    // entered the state, or FFF before the task starts; then "|", LDSP and QT00..QT07 as four hex digits each.
    QString statusText() const;
    static constexpr unsigned kStateNumber = 0x7FF;
    static constexpr unsigned kEntered = 0x800;
    static constexpr unsigned kNotStarted = 0xFFF;
    // The store as text: "|||||" and one entry name "=" value "|" per variable.
    QString storeText() const;
    // The alias map as text: one entry "|" alias "=" reference "=" value per alias.
    QString aliasText() const;

    // ---- Translator ------------------------------------------------------------------------------------------
    // The body of the application block, ending with CR LF, as a line program; task pins enter the alias map.
    QString Traduceaplicacion(const QString& text);
    // A condition whose times are counted in ticks at the factor, ticks to the second.
    QString Traducecondicion(const QString& tokens, double factor = kTicksPerSecond) const;
    QString Traducemaniobra(const QString& tokens, QString& header) const;
    // The first task number of the last translation that has no store entries (24 and above), or -1.
    int taskOutOfRange() const { return m_taskOutOfRange; }
    // What the last translation left out because the simulator does not run it: one text per maneuver naming its
    // task, its state and the maneuver as the editor shows it, one per transition or origin whose condition never
    // holds because the build refuses it, naming its task, its state, its number and why, and one per task with more
    // states than the firmware numbers, naming the first state beyond, which is not run with those after it.
    const QStringList& leftOut() const { return m_leftOut; }

    // ---- Interpreter -----------------------------------------------------------------------------------------
    // Takes a line program; the pass state of every task starts again and the power-up section runs before the
    // next pass.
    void setProgram(const QString& program);
    const QString& program() const { return m_programText; }
    // One tick: the passes of the controller's cycle that fall in a twentieth of a second.
    void Ejecutaciclo();
    // One pass of the cycle: the power-up section the first time, the clocks, the inputs and edge flags, then every
    // task's before-pass lines, reset lines, current state block, the other origins' transitions, end and
    // after-pass lines.
    void runPass();
    // Passes of the cycle in a second (the program's BAS line).
    int passFrequency() const { return m_passFrequency; }
    void Avanzareloj();
    void Leeentradas();
    void Actualizaflancos();
    int Leeflanco(const QString& name) const;
    // The start of a task's pass: its state line, "EST" and the program state, "TSK" and the task.
    QString Entraestado(int task);
    // The end of a task's pass: a transition asked for in the pass takes the task to its target, which counts
    // its time from 0; otherwise the passes in the state and its time go on.
    void Cierraciclo(int task);
    // Asks for a transition to a program state (0 the start pseudo-state); the last one asked in a pass holds.
    void Cambiaestado(int task, qint32 target);
    // Whether the time in the task's state has reached the limit, in its ticks: -1 or 0.
    int Tiempoestado(int task, qint32 limit) const;
    // a op b on the firmware's 16-bit words: sums, differences and shifts wrap, a product stops at 65535, a
    // division or remainder by zero gives 0; "=?" answers a when condition is -1, else b.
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


private:
    // The store name that reads the state's time as the firmware counts it (the operand "TST000" of maneuvers
    // and comparisons).
    static constexpr const char* kStateTime = "TMST";

    struct Alias {
        QString alias;
        QString reference;
        QString value;
    };
    // A name or a number of the program: a literal, a store slot (-1: absent, reads 0) or the state's time as the
    // firmware counts it.
    struct Operand {
        enum class Kind : quint8 { Literal, Variable, StateTime } kind = Kind::Variable;
        qint64 value = 0;
        int slot = -1;
    };
    enum class Op : quint8 { Set, Add, Sub, Or, And, Xor, Mul, Div, Mod, Shr, Shl, CondSet, None };
    enum class Cmp : quint8 { Gt, Lt, Ge, Le, Eq, Ne, An, None };
    struct Action {
        enum class Kind : quint8 { None, Constant, Toggle, Assign, Calc, Operation, Conditional } kind = Kind::None;
        int target = -1;
        qint32 constant = 0;
        Op op = Op::None;
        Cmp cmp = Cmp::None;
        Operand a, b, x, y;
    };
    struct Term {
        enum class Kind : quint8 { LinkOr, LinkAnd, On, Off, Edge, Compare, Time, False } kind = Kind::False;
        int slot = -1;
        int detector = -1;  // Edge: its edge detector
        Cmp cmp = Cmp::None;
        Operand left, right;
    };
    struct Line {
        enum class Kind : quint8 {
            Other,
            Tsk,
            Frq,
            Rst,
            Sec,
            Est,
            Mnb,
            Trn,
            Brk,
            Cls,
            End,
            Arr,  // the power-up section
            Ini,  // the entry lines of a state
            Fin,  // the exit lines of a state
            Ifc,  // a conditional block
            Els,
            Lpu,  // a loop counting up
            Lpd,  // ... and down
            Enb,  // the end of a section, block or loop
            Seg,  // the state counts seconds
            Bas,  // the cycle's frequency
        } kind = Kind::Other;
        int task = 0;       // TSK, SEC: the task
        int slot = -1;      // RST: the variable
        int cls = -1;       // SEC: its CLS line
        bool ends = false;  // TSK: an END line of its number follows
        int target = 0;     // TRN: program state, -1 for the previous state
        int index = -1;     // MNB, IFC, LPU, LPD: action or term; TRN: first term
        int count = 0;      // TRN: terms
        int stateKey = -1;  // EST: program state * 1000 + task
        int jump = -1;      // ARR, INI, FIN, IFC, LPU, LPD: where the lines go on when they do not run; ELS:
                            // the line after its block; ENB of a loop: its loop line
    };
    // Where a task is in its pass, as the firmware keeps it beside the state.
    struct TaskRun {
        bool entry = true;     // the pass is the first in its state
        bool pending = false;  // a transition was asked for in this pass
        qint32 target = -1;    // ... to this application state
        bool entered = false;  // the task entered its state at the end of its last pass
        bool seconds = false;  // the state counts seconds, and the second's pulse was on in this pass
        bool pulse = false;
        int frequency = 0;     // ticks of the state's time per second, 0 the cycle's frequency
        qint32 stateTime = 0;  // the state's time in ticks or seconds, held at 65535
        int fraction = 0;      // ticks owed to the time, in frequency units of a pass
    };

    int addVariable(const QString& name, qint32 value);
    int slotOf(const QString& name) const { return m_slots.value(name, -1); }
    qint32 valueOf(int slot) const { return slot >= 0 ? m_values[static_cast<size_t>(slot)] : 0; }
    void setValue(int slot, qint32 value) {
        if (slot >= 0) m_values[static_cast<size_t>(slot)] = value;
    }
    // A value of the application: the firmware's 16-bit word.
    void setWord(int slot, qint64 value) { setValue(slot, static_cast<qint32>(value & 0xFFFF)); }
    void addAlias(const QString& alias, const QString& reference, const QString& value);
    void addListing(const QString& listing);
    // The slot of prefix + the task's two digits ("ST", "SC", "SA"), -1 when the store has none.
    int taskSlot(const char* prefix, int task) const;
    int taskVariable(const char* prefix, int task) const;
    TaskRun& run(int task);
    // The state a task is in: -1 the start pseudo-state.
    qint32 stateOf(int task) const;

    // Translation of one maneuver of a state or block: its program lines, and whether it opens, divides or closes a
    // conditional block or loop. A maneuver the simulator does not run gives no line and is told in leftOut.
    struct ManeuverLines {
        enum class Block : quint8 { None, Opens, Else, Closes } block = Block::None;
        QStringList lines;
        bool leftOut = false;
    };
    ManeuverLines translateManeuver(const QStringList& tokens, int state, QString& header) const;
    // A condition's program text, and why it never holds when the build refuses it ("" when it does not): no group
    // has an operand, or a term is one the condition language does not read.
    struct ConditionLine {
        QString text;
        QString leftOut;
    };
    ConditionLine translateCondition(const QString& tokens, double factor) const;
    QString nameOf(const QString& token) const { return Resuelvenombre(token.mid(4)); }

    Operand operandOf(const QString& text) const;
    qint64 read(const Operand& operand, int task) const;
    qint32 readWord(const Operand& operand, int task) const {
        return static_cast<qint32>(read(operand, task) & 0xFFFF);
    }
    Action compileAction(const QString& line) const;
    // The terms of a TRN line of the task's section.
    void compileCondition(const QString& line, Line& out, int task);
    Term compileTerm(const QString& term) const;
    void runAction(const Action& action, int task);
    bool holds(const Line& line, int task);
    bool holds(const Term& term, int task);
    static Op opOf(const QString& word);
    static Cmp cmpOf(const QString& word);
    static bool compare(qint64 a, Cmp cmp, qint64 b);
    qint32 calculate(qint32 a, Op op, qint32 b);
    int findStateLine(int from, int state, int task) const;
    // The power-up section, the first time.
    void powerUp();
    // Handles the lines from..to (exclusive) of the program while the pass's line budget lasts.
    void walk(size_t from, size_t to, int& budget);

    // A simulated input's flag: its value's slot, its own and its threshold.
    struct InputFlag {
        int value = -1;
        int flag = -1;
        double threshold = 0;
    };
    static constexpr qint32 kFlagOn = 0xFF;
    // The name an operand tested as logic reads: an input's flag for its value.
    QString logicName(const QString& name) const { return m_flagNames.value(name, name); }

    // Store and edge images, item by item.
    QStringList m_names;
    std::vector<qint32> m_values;
    std::vector<qint32> m_previous;
    std::vector<quint8> m_edges;
    QHash<QString, int> m_slots;
    std::array<int, kTasks> m_stateSlots{};
    std::array<int, kTasks> m_timeSlots{};
    std::array<int, kTasks> m_returnSlots{};
    std::vector<InputFlag> m_inputFlags;
    QHash<QString, QString> m_flagNames;  // input value -> its flag
    // Alias map in order, with the first entry of every reference.
    std::vector<Alias> m_aliases;
    QHash<QString, int> m_firstAlias;

    // Notes in clears the commands that a condition's compare-and-clear groups clear: the build asks the controller
    // to clear a command whose number is at most 15 from where the cleared commands begin.
    void noteClears(const QString& tokens, QStringList& clears) const;

    // Translation.
    int m_contextFrequency = 0;      // the application's cycle frequency, 0 when it has none
    QHash<QString, int> m_commands;  // the commands' store names and numbers
    int m_clearedFrom = 0;
    QString m_translationTask;
    int m_taskOutOfRange = -1;
    QStringList m_leftOut;

    // Program.
    QString m_programText;
    std::vector<Line> m_lines;
    std::vector<Action> m_actions;
    std::vector<Term> m_terms;
    QHash<int, std::vector<int>> m_stateLines;  // program state and task -> EST lines in program order
    std::vector<TaskRun> m_runs;                // per task number, 0..999
    int m_currentTask = 0;
    int m_clsLine = -1;
    int m_powerUp = -1;      // the ARR line
    bool m_started = false;  // the power-up section ran
    int m_passFrequency = kTicksPerSecond;
    int m_passesOwed = 0;  // passes of the cycle owed to the ticks, in twentieths
    // The firmware's edge detectors, one per name that edge conditions test: the value each saw when its condition
    // was last evaluated, and the one it saw before this pass.
    QHash<QString, int> m_detectorIds;
    std::vector<qint64> m_detectorNow;
    std::vector<qint64> m_detectorBefore;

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
