// The symbol list and the per-build values, the state list lookups, the multiply macros and the edge detectors.
#define QT_USE_QSTRINGBUILDER  // texts are joined without temporaries

#include <cmath>

#include "compiler/cnames.h"
#include "compiler/generator.h"
#include "compiler/modulecompila.h"
#include "platform/basictext.h"
#include "ports/dialogport.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace Modulecompila {

namespace {

// Sets up the state that one build works on and answers lookups in it. Preparasimbolos has to run
// first: it empties the named values, sizes the detector and point lists, and fills the symbol
// table from the record store. After that, expandMultiply and appendNamedValue add named values,
// Asignadetector hands out detector numbers, and the short getters return the collected texts.
// Nombreestado and Codigoestado stand apart from this state, as they search the list passed to
// them.
const QString kBar = QStringLiteral("|");

// One "|"-list of the lister per record kind, so that the blocks may stand in any order.
void appendKinds(SymbolTable& symbols, const char* const* kinds, int count, const QString& mode, int any = 0) {
    Classcore& c = core();
    for (int i = 0; i < count; ++i)
        symbols.appendItems(c.Listavariables(QLatin1Char(':') + QLatin1String(kinds[i]), mode, any));
}

// The line of every task record, in task order.
QList<int> taskLines() {
    Classcore& c = core();
    QList<int> lines;
    int advance = 0;
    int limit = 0;
    for (int n = 0; n < 1000; ++n) {
        QString key;
        QString property;
        QString tags;
        if (c.Sigtereferencia(QStringLiteral(";TSK"), advance, limit, key, property, QString(), tags) <= 0) break;
        // Mid counts from one, so ;TSK012 gives the characters 012 and the task number 12.
        const int number = ValInt(Mid(key, 5, 3));
        if (number < 0 || number > 999) continue;
        // The list is indexed by task number, not by order of arrival. Numbers without a record
        // stay 0, and a repeated number keeps the line of its last record.
        if (lines.size() <= number) lines.resize(number + 1);
        lines[number] = advance;
    }
    return lines;
}

void buildSymbols(SymbolTable& s, QString& messages, const QList<int>& lines, int tasks) {
    Classcore& c = core();
    s.clear();
    static const char* const kVariables[] = {"INP", "CMD", "AJS", "EVN", "CNS", "VRI",
                                             "CLK", "PLS", "ROM", "RDR", "MCR"};
    appendKinds(s, kVariables, 11, QStringLiteral("I"));
    static const char* const kBlocks[] = {"BOL", "SYS", "ESP", "AGM"};
    appendKinds(s, kBlocks, 4, QStringLiteral("I"), -1);
    static const char* const kDriven[] = {"OUT", "MON", "ATR"};
    appendKinds(s, kDriven, 3, QStringLiteral("Q"));
    // The message list is kept on its own as well as being added to the table.
    messages = c.Listavariables(QStringLiteral(":MSG"), QStringLiteral("M"));
    s.appendItems(messages);
    s.appendItems(c.Listavariables(QStringLiteral(":KTE"), QStringLiteral("C")));
    s.append(QStringLiteral(":NOV000"), QStringLiteral("#No_Var"));
    s.append(QStringLiteral(":PRT004"), QStringLiteral("#Port_Reg"));
    for (int n = 0; n < 8; ++n)
        s.append(QStringLiteral(":DET00") + QString::number(n), QLatin1Char('#') + QString::number(n));
    for (int t = 0; t < tasks; ++t) {
        const QString suffix = QStringLiteral("TSK") + ZeroFill(t, 3);
        // A task without a record gets 0 here, also when its number lies behind the end of the
        // list.
        const int from = lines.value(t);
        s.appendItems(c.Listavariables(QStringLiteral(":TIN") + suffix, QStringLiteral("E"), 0, from));
        s.appendItems(c.Listavariables(QStringLiteral(":TOT") + suffix, QStringLiteral("S"), 0, from));
        s.appendItems(c.Listavariables(QStringLiteral(":TOT") + suffix, QStringLiteral("E"), 0, from));
    }
    // The remainder makes the last entry wrap: AMB000 to AMB003 get the digits 0 to 3, and AMB004
    // gets 0 again. The parenthesis is left open in the stored text.
    for (int n = 0; n < 5; ++n)
        s.append(QStringLiteral(":AMB00") + QString::number(n),
                 QStringLiteral("#m_manbrptr") + QString::number(n % 4) + QStringLiteral("(0"));
    for (int n = 1; n <= 6; ++n)
        s.append(QStringLiteral(":SYB00") + QString::number(n), QLatin1Char('#') + QString::number(n));
}

void buildPoints(QList<Point>& points) {
    points.clear();
    for (const char* kind : {":INP", ":OUT"}) {
        for (const QString& item : Split(core().Listavariables(QLatin1String(kind), QStringLiteral("G")), kBar)) {
            // An item holds up to three parts separated by semicolons; value() turns a missing
            // part into an empty string.
            const QStringList parts = item.split(QLatin1Char(';'));
            points.append({parts.value(0), parts.value(1), parts.value(2)});
        }
    }
}

}  // namespace

// Starts a new build. The order matters at the end: the task lines must be read before
// buildSymbols, which passes them to the lister as the starting line of each task's entries.
// Calling this again discards the named values and detector numbers collected so far.
int Preparasimbolos() {
    BuildState& s = state();
    Classcore& c = core();
    s.tags.clear();
    ++s.build;

    // Edge detectors: the library's limit; a library without one allows none.
    const qint64 limit = RoundEven(Val(tagValue(QStringLiteral("$CANTASC"))));
    s.detectors.reset(static_cast<int>(qBound(qint64(0), limit, qint64(32767))));

    s.namedValues.clear();
    const int inputs = c.Cantidadvariables(QStringLiteral(":INP"));
    const int outputs = c.Cantidadvariables(QStringLiteral(":OUT"));
    // One "1" per input, so three inputs give 111; an application without inputs gets eight. The
    // input and output lists fall back to eight in the same way.
    s.confinp = QString(inputs > 0 ? inputs : 8, QLatin1Char('1'));
    s.listInp.reset(inputs > 0 ? inputs : 8);
    s.listOut.reset(outputs > 0 ? outputs : 8);

    s.inputPositions = Split(
        c.Listavariables(QStringLiteral(":INP"), QStringLiteral("f"), 0, 0, QStringLiteral(","), QStringLiteral("POS")),
        QStringLiteral(","));
    s.outputAddresses = Split(
        c.Listavariables(QStringLiteral(":OUT"), QStringLiteral("F"), 0, 0, QStringLiteral(","), QStringLiteral("POS")),
        QStringLiteral(","));
    s.listFil = c.Regpropval(QStringLiteral(":GENFIL"), QStringLiteral("1"));
    s.listTbl = c.Regpropval(QStringLiteral(":GENTBL"), QStringLiteral("1"));
    buildPoints(s.points);
    s.functions = Split(c.Listavariables(QStringLiteral(":FUN"), QStringLiteral("F")), kBar);

    s.compareAndClear.clear();
    s.usedFunctions.clear();
    s.taskLines = taskLines();
    const int tasks = c.Tasklistcount();
    s.taskStates.clear();
    s.taskStates.reserve(tasks);
    // Appended in task order, so the index in the list is the task number.
    for (int t = 0; t < tasks; ++t) s.taskStates.append(readTaskStates(t));
    buildSymbols(s.symbols, s.messageSymbols, s.taskLines, tasks);
    nameApplication();
    return 0;
}

QString symbolListText() { return state().symbols.text(); }

QString namedValues() { return state().namedValues; }

// Entries are added and never replaced. The template expander takes the first entry of a name, so
// a repeated name keeps its earliest value there, and it reads a value up to the next "<", so a
// value must not contain that character.
void appendNamedValue(const QString& name, const QString& value) {
    state().namedValues += QStringLiteral("<:") + name + QLatin1Char('>') + value;
}

QString generatedList(const QString& name) {
    const BuildState& s = state();
    if (name == QLatin1String("$CONFINP")) return s.confinp;
    if (name == QLatin1String("$LISTINP")) return s.listInp.text();
    if (name == QLatin1String("$LISTOUT")) return s.listOut.text();
    if (name == QLatin1String("$LISTFIL")) return s.listFil;
    if (name == QLatin1String("$LISTTBL")) return s.listTbl;
    return QString();
}

QString detectorTable() { return state().detectors.text(); }

// ---- State list ------------------------------------------------------------------------------------------------

QString Nombreestado(const QString& list, const QString& code) {
    // Turns a code into its name. In |S1.RUN|S2.STOP| the code S2 is found at position 8, the name
    // starts at 12 and the next bar is at 16, which gives STOP. An unknown code, an empty name or
    // a missing closing bar gives an empty string.
    const QString find = kBar + code + QLatin1Char('.');
    const int p = InStr(list, find);
    if (p == 0) return QString();
    const int start = p + Len(find);
    const int end = InStr(list, kBar, start);
    return end > start ? Mid(list, start, end - start) : QString();
}

QString Codigoestado(const QString& list, const QString& name) {
    // The reverse lookup: in |S1.RUN|S2.STOP| the name STOP is found by its dot at position 11,
    // the bar before it is at 8, and the two characters between them are S2. Searching with both
    // dot and bar keeps OP from matching STOP.
    const int p = InStr(list, QLatin1Char('.') + name + kBar);
    if (p <= 1) return QString();
    const int bar = InStrRev(list, kBar, p - 1);
    return Mid(list, bar + 1, p - bar - 1);
}

// ---- Multiply macros -------------------------------------------------------------------------------------------

QString substituteTick(const QString& item, const QString& variable, QString& fault) {
    const double frequency = state().taskFrequency;
    if (item == QLatin1String("%VAR%")) return variable;
    if (item == QLatin1String("%TKDS%")) return NumText(frequency / 10);
    if (item == QLatin1String("%TKSG%")) return NumText(frequency);
    if (item == QLatin1String("%TKDM%")) {
        // Ticks per tenth of a minute, a 16-bit value.
        const qint64 ticks = RoundEven(frequency) * 6;
        if (ticks > 32767) fault = msg::kFrequency + NumText(frequency);
        return QString::number(ticks);
    }
    return item;
}

QString expandMultiply(const QString& symbol, const QString& variable, QString& fault) {
    const QString word = Left(symbol, 6);
    QString routine;
    QString request;
    if (word == QLatin1String("%MULT%")) {
        routine = QStringLiteral("aritmMul_(");
        request = QStringLiteral("$FUNCMUL");
    } else if (word == QLatin1String("%MULX%")) {
        routine = QStringLiteral("integMul_(");
        request = QStringLiteral("$FUNCMUX");
    } else {
        return QString();
    }
    // The factors start at the eighth character; the seventh, behind the macro word, is skipped
    // without being checked.
    const QStringList factors = Split(Mid(symbol, 8), QStringLiteral(","));
    const QString a = substituteTick(factors.value(0), variable, fault);
    const QString b = substituteTick(factors.value(1), variable, fault);
    if (IsNumeric(a) && IsNumeric(b)) {
        const double product = Val(a) * Val(b);
        const qint64 whole = RoundEven(product);
        // Two numeric factors are multiplied here and the low 16 bits kept: 100 times 700 is
        // 70000, which becomes 4464.
        return QString::number(static_cast<quint16>(whole & 0xFFFF));
    }
    // A factor known only at run time needs the library routine, and this named value records the
    // request for it.
    appendNamedValue(request, QStringLiteral("Ok"));
    return routine + a + QStringLiteral(", ") + b + QLatin1Char(')');
}

// The fault is dropped here and in Expandemultiplica; callers that must notice an excessive
// frequency need substituteTick or expandMultiply.
QString Sustituyetick(const QString& item, const QString& variable) {
    QString fault;
    return substituteTick(item, variable, fault);
}

QString Expandemultiplica(const QString& symbol, const QString&, const QString& variable, const QString&) {
    QString fault;
    return expandMultiply(symbol, variable, fault);
}

// ---- Edge detectors --------------------------------------------------------------------------------------------

QString Asignadetector(const QString& key, int& count) {
    EdgeDetectors& d = state().detectors;
    // A positive count sets a new limit and allocates nothing, hence the empty result. With zero
    // or less, a number is allocated for the key.
    if (count > 0) {
        d.reset(count);
        return QString();
    }
    bool over = false;
    const int index = d.allocate(key, over);
    // Running out is shown as a message and does not stop the call: the index from allocate is
    // still returned, padded to two digits.
    if (over)
        dialogs().Presentamensajes(QStringLiteral("TIME=3000"), msg::kDetectors, QStringLiteral("Ok"), 0,
                                   QStringLiteral("CPL"));
    return ZeroFill(index, 2);
}

}  // namespace Modulecompila
