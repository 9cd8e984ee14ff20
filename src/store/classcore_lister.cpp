// The record lister: one "|"-list with one item per record of one or more blocks, the item chosen by a mode
// code. Editors fill their pick lists with it, the build its symbol tables, the simulators their images, and
// the library's templates pass formats and modes of their own.
#include <QStringList>

#include "platform/basictext.h"
#include "store/classcore.h"
#include "store/coretext.h"
#include "store/modulegral.h"

using namespace txt;
using namespace coretext;

namespace {

// Turns a mode code into one of these values once per call, then walks the requested blocks of the
// stored text and lets the matching branch of appendItem write the item of a record. What is
// constant for the call travels in a Listing, what belongs to one record in a Record, and both
// refer to strings owned by Listavariables or its caller. Items bring their own leading separator,
// so the walk strips one character from the finished list. Codes differ by case, as F and f do;
// Number and Other take the codes outside the table.
enum class Mode {
    B,
    C,
    D,
    E,
    F,
    f,
    G,
    H,
    I,
    i,
    J,
    j,
    K,
    K0,
    K1,
    L,
    M,
    N,
    P,
    Q,
    R,
    S,
    SE,
    SI,
    SK,
    ST,
    SV,
    T,
    Tf,
    Tk,
    TF,
    tb,
    t5,
    tx,
    U,
    V,
    W,
    Y,
    Number,
    Other
};

// The comparison is exact and case-sensitive, and the table is tried before the number test. "v"
// is a second spelling of "E". A code that is neither listed nor numeric is no error: it becomes
// Other, which lists the id and field 0.
Mode parseMode(const QString& code) {
    static const struct {
        const char* code;
        Mode mode;
    } table[] = {{"B", Mode::B},   {"C", Mode::C},   {"D", Mode::D},   {"E", Mode::E},   {"v", Mode::E},
                 {"F", Mode::F},   {"f", Mode::f},   {"G", Mode::G},   {"H", Mode::H},   {"I", Mode::I},
                 {"i", Mode::i},   {"J", Mode::J},   {"j", Mode::j},   {"K", Mode::K},   {"K0", Mode::K0},
                 {"K1", Mode::K1}, {"L", Mode::L},   {"M", Mode::M},   {"N", Mode::N},   {"P", Mode::P},
                 {"Q", Mode::Q},   {"R", Mode::R},   {"S", Mode::S},   {"SE", Mode::SE}, {"SI", Mode::SI},
                 {"SK", Mode::SK}, {"ST", Mode::ST}, {"SV", Mode::SV}, {"T", Mode::T},   {"Tf", Mode::Tf},
                 {"Tk", Mode::Tk}, {"TF", Mode::TF}, {"tb", Mode::tb}, {"t5", Mode::t5}, {"tx", Mode::tx},
                 {"U", Mode::U},   {"V", Mode::V},   {"W", Mode::W},   {"Y", Mode::Y}};
    for (const auto& entry : table)
        if (code == QLatin1String(entry.code)) return entry.mode;
    return IsNumeric(code) ? Mode::Number : Mode::Other;
}

// What stays the same for every record of one listing.
struct Listing {
    Mode mode;
    qint64 number;  // the field of the number modes
    // Has two uses: modes P, F and f (the last two with "POS") write it whole before each item,
    // and Listavariables finally swaps its first character for its last.
    const QString& separa;
    const QString& filtro;
    const QString& prefijo;
    const QString& sufijo;
    // Read by mode j, which appends ";NO_SHOW;" and looks for field 19 between semicolons. ";AB"
    // becomes ";AB;NO_SHOW;", so AB and NO_SHOW are left out. An empty field 19 looks for ";;" and
    // stays listed, unless the exclusion itself ends in a semicolon.
    const QString& exclusion;
    bool pos;  // modes F and f with the filter "POS"
};

// One record: its key, its field text and its fields with sixteen empty ones appended.
struct Record {
    // Key and text are references to locals of the walk's loop, so a Record must not outlive the
    // pass that built it.
    const QString& key;
    const QString& text;
    QStringList fields;

    // Any index may be asked for: outside the list the result refers to a static empty string, so
    // it never dangles. Modes that read field 18, 19 or 20 rely on this, since a record with one
    // field has only 17 after padding.
    const QString& f(qsizetype n) const {
        static const QString empty;
        return n >= 0 && n < fields.size() ? fields.at(n) : empty;
    }
    // Six characters after the leading mark: ";TSK001" gives "TSK001".
    QString id() const { return Mid(key, 2, 6); }
    // Field 2 without its "p=".
    QString position() const { return f(2).startsWith(QLatin1String("p=")) ? f(2).mid(2) : f(2); }
};

// An empty piece is found in any non-empty list; nothing is found in an empty one.
bool foundIn(const QString& piece, const QString& list) { return !list.isEmpty() && list.contains(piece); }

// Together with a prefixed filler this pads and cuts to a fixed width: "00" + "7" gives "07", but
// "00" + "123" gives "23".
QString lastOf(const QString& text, int n) { return Right(text, n); }

// The argument list of mode "TF": fields 12 to 11 + n, each after its first ".", without "CTE004.".
QString argumentList(const Record& r) {
    // Field 3 holds the number of arguments; with 2, fields 12 and 13 are read. The loop also
    // stops at the end of the fields, so a count that is too high adds nothing.
    const qint64 n = RoundEven(Val(r.f(3)));
    QString args;
    for (qint64 i = 12; i <= 11 + n && i < r.fields.size(); ++i) {
        QString part = r.f(i);
        // Only the part up to the first dot goes: "X.CTE004.Y" becomes "CTE004.Y" here and "Y"
        // after the removal below. A part without a dot stays whole.
        const qsizetype dot = part.indexOf(QLatin1Char('.'));
        if (dot >= 0) part = part.mid(dot + 1);
        args += QLatin1Char(',') + part.remove(QStringLiteral("CTE004."));
    }
    // Every argument was added with a comma in front, so the first character is dropped; with no
    // arguments the result stays empty.
    return args.mid(1);
}

// Mode "W": a filter "aa;bb;cc=list" lists the records whose field aa holds, from character bb, cc characters
// found in the list.
bool pieceMatches(const Record& r, const QString& filter) {
    // The filter has fixed columns: "03;02;04=ABCD" gives field 3, start 2 and length 4, and the
    // list begins at character 10, after the "=". One-digit numbers must be padded to keep the
    // columns in place.
    const qint64 a = RoundEven(Val(Mid(filter, 1, 2)));
    const qint64 b = RoundEven(Val(Mid(filter, 4, 2)));
    const qint64 c = RoundEven(Val(Mid(filter, 7, 2)));
    // A field number past the end wraps round: with 17 fields, 20 reads field 3. The sixteen
    // appended fields keep the divisor above zero. A negative number yields an empty piece, which
    // matches any non-empty list.
    const qint64 index = a % r.fields.size();
    const qint64 limit = 1 << 30;
    const QString piece = index < 0 ? QString()
                                    : Mid(r.f(index), static_cast<int>(qBound(qint64(0), b, limit)),
                                          static_cast<int>(qBound(qint64(-1), c, limit)));
    return foundIn(piece, Mid(filter, 10));
}

// Appends nothing when the mode's condition fails, and mode Q can append two items for one record.
// Every branch must begin its item with a separator, because Listavariables removes the first
// character of the result whatever it is.
void appendItem(QString& out, const Listing& l, const Record& r) {
    const QString& k = r.key;
    switch (l.mode) {
    case Mode::B: out += QLatin1Char('|') + r.f(1); break;
    case Mode::C: out += QStringLiteral("|:KTE.") + r.f(0) + QStringLiteral("=#") + r.f(1); break;
    case Mode::D: out += QLatin1Char('|') + r.f(2) + QLatin1Char('.') + r.f(1) + r.f(0); break;
    case Mode::E:
        if (!Trim(r.f(3)).isEmpty()) out += QLatin1Char('|') + k + QLatin1Char('=') + r.f(3);
        break;
    case Mode::F:
        if (l.pos) {
            // The value is padded to four characters, so "1A" in field 14 is written as "0x001A".
            out += l.separa + QStringLiteral("0x") + lastOf(QStringLiteral("0000") + r.f(14), 4);
        } else {
            out += QLatin1Char('|') + r.f(0);
            // Always writes eighteen values joined by the control character 2, empty ones
            // included, so a reader can count on their positions even for short records.
            for (int n = 1; n <= 17; ++n) out += QChar(2) + r.f(n);
        }
        break;
    case Mode::f:
        if (l.pos) out += l.separa + lastOf(QStringLiteral("00") + r.f(18), 2);
        else out += QLatin1Char('|') + r.f(18) + QLatin1Char('.') + r.f(0);
        break;
    case Mode::G: out += QLatin1Char('|') + r.id() + QLatin1Char(';') + r.f(0) + QLatin1Char(';') + r.f(8); break;
    case Mode::H:
        out += QLatin1Char('|') + r.f(0) + QStringLiteral("=#") + l.prefijo +
               lastOf(QStringLiteral("00") + r.position(), 2);
        break;
    case Mode::I: out += QLatin1Char('|') + k + QStringLiteral("=#") + r.position(); break;
    case Mode::i: out += QLatin1Char('|') + k + QStringLiteral("=#") + r.f(0); break;
    case Mode::J:
    case Mode::j: {
        // J lists by inclusion and needs a non-empty filter that contains field 4; j lists by
        // exclusion and ignores the filter. Both leave out NO_SHOW.
        const bool listed =
            l.mode == Mode::J
                ? foundIn(r.f(4), l.filtro) && r.f(19) != QLatin1String("NO_SHOW")
                : !(l.exclusion + QStringLiteral(";NO_SHOW;")).contains(QLatin1Char(';') + r.f(19) + QLatin1Char(';'));
        if (listed)
            out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0) + QLatin1Char('_') +
                   lastOf(QLatin1Char('1') + r.f(3), 1) + QStringLiteral(";   ") + r.f(20);
        break;
    }
    case Mode::K: out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0) + QStringLiteral(" = ") + r.f(1); break;
    case Mode::K0: out += QLatin1Char(':') + r.f(0) + QLatin1Char(';') + r.f(1) + QLatin1Char(';') + Mid(k, 2); break;
    case Mode::K1:
        out += QLatin1Char(':') + r.f(0) + QLatin1Char(';') + r.f(1) + QLatin1Char(';') + r.f(2) + QLatin1Char(';') +
               Mid(k, 2);
        break;
    case Mode::L:
        // The suffix is the last character of field 3, or "1" when that field is empty: "12" gives
        // "_2".
        out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0) + QLatin1Char('_') +
               lastOf(QLatin1Char('1') + r.f(3), 1);
        break;
    case Mode::M: out += QLatin1Char('|') + k + QStringLiteral("=#") + r.f(1) + r.f(2); break;
    case Mode::N: out += QLatin1Char('|') + k; break;
    // The lead comes from the caller here, so the separator must not be empty: the character
    // stripped at the end would otherwise be the first one of the record's text.
    case Mode::P: out += l.separa + r.text; break;
    case Mode::Q:
        // Field 9 takes the place of the position unless it is empty or the key has "OUT" after
        // its mark. The second item below maps the other way, from field 3 to the key, and is
        // written only if field 3 is not blank.
        out += QLatin1Char('|') + k + QStringLiteral("=#") +
               (Mid(k, 2, 3) != QLatin1String("OUT") && !r.f(9).isEmpty() ? r.f(9) : r.position());
        if (!Trim(r.f(3)).isEmpty()) out += QLatin1Char('|') + r.f(3) + QLatin1Char('=') + k;
        break;
    case Mode::R: out += QLatin1Char('|') + r.f(0) + QStringLiteral(" = ") + r.f(1) + QStringLiteral(" Hz"); break;
    case Mode::S:
        if (!Trim(r.f(3)).isEmpty()) out += QLatin1Char('|') + r.f(3) + QLatin1Char('=') + k;
        break;
    case Mode::SE:
        // The short name skips key characters 4 and 5: ";TSK012" gives "TS12", followed by the
        // full "TSK012" after the equals sign.
        out += QLatin1Char('|') + Mid(k, 2, 2) + Mid(k, 6, 2) + QLatin1Char('=') + Mid(k, 2) + QLatin1Char('=') +
               r.f(3) + l.sufijo;
        break;
    case Mode::SI:
        out += QLatin1Char('|') + k;
        for (int n = 0; n <= 5; ++n) out += QLatin1Char(';') + r.f(n);
        break;
    case Mode::SK:
        out += QLatin1Char('|') + Mid(k, 2, 2) + Mid(k, 6, 2) + QStringLiteral("=#") + r.f(0) + QLatin1Char('=') +
               r.f(1);
        break;
    case Mode::ST:
        // Compares with the number in key characters 5 to 7, and strictly: the filter "12" lists
        // ";TSK011" but not ";TSK012".
        if (Val(l.filtro) > Val(Mid(k, 5, 3))) out += QLatin1Char('|') + k;
        break;
    case Mode::SV: out += QLatin1Char('|') + r.f(7) + QLatin1Char('=') + r.f(0) + QLatin1Char('=') + r.f(1); break;
    case Mode::T: out += QStringLiteral("|R:") + r.f(0); break;
    case Mode::Tf:
        if (r.f(7) == QLatin1String("TX")) out += QStringLiteral("|R:") + r.f(0);
        break;
    case Mode::Tk: out += QStringLiteral("|R:#") + r.f(0); break;
    case Mode::TF:
        if (r.f(19) != QLatin1String("NO_SHOW"))
            out += QStringLiteral("|R:") + r.f(0) + QLatin1Char('(') + argumentList(r) + QStringLiteral(");");
        break;
    case Mode::tb:
        if (r.f(0).endsWith(QLatin1Char(']'))) out += QLatin1Char('|') + l.prefijo + r.f(0) + l.sufijo;
        break;
    case Mode::t5:
        // The colons on both sides make the match exact: ":2:5:" admits 2 and 5 but not 25. An
        // empty filter admits every record.
        if (l.filtro.isEmpty() || l.filtro.contains(QLatin1Char(':') + r.f(5) + QLatin1Char(':')))
            out += QLatin1Char('|') + l.prefijo + r.f(0) + l.sufijo;
        break;
    case Mode::tx: out += QLatin1Char('|') + l.prefijo + Trim(r.f(0)) + l.sufijo; break;
    case Mode::U:
        if (foundIn(r.f(4), l.filtro)) out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0);
        break;
    case Mode::V:
        if (!Trim(r.f(5)).isEmpty()) out += QLatin1Char('|') + k + QLatin1Char('=') + r.f(5);
        break;
    case Mode::W:
        if (pieceMatches(r, l.filtro)) out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0);
        break;
    case Mode::Y:
        out += QLatin1Char('|') + r.id() + QLatin1Char('.') + Modulegral::Textoantes(r.f(0), QStringLiteral("["));
        break;
    case Mode::Number:
        // A number outside the fields writes no item at all, while an appended empty field still
        // writes prefix and suffix. Only the comma of the first ", " is stripped later, so the
        // list starts with a space.
        if (l.number >= 0 && l.number < r.fields.size())
            out += QStringLiteral(", ") + l.prefijo + r.f(l.number) + l.sufijo;
        break;
    case Mode::Other: out += QLatin1Char('|') + r.id() + QLatin1Char('.') + r.f(0); break;
    }
}

}  // namespace

// Collects the items of all blocks in one string, in the order of the formats, and adjusts the
// separators once at the end. Blocks that are not found add nothing, and the result is empty when
// no record produced an item.
QString Classcore::Listavariables(const QString& pstrFormato, const QString& pstrModo, int pbolGetany, int pnumStart,
                                  const QString& pstrSepara, const QString& pstrFiltro, const QString& pstrPrefijo,
                                  const QString& pstrSufijo, const QString& pstrExclusion, const QString& pstrTarea) {
    // This format is handed over whole to Listabloques, which replaces "##" by a running number.
    // Separator, exclusion and start position have no effect there.
    if (pstrFormato == QLatin1String(";MAB"))
        return Listabloques(QStringLiteral(";EST6##") + pstrTarea, pstrModo, pstrFiltro, pstrPrefijo, pstrSufijo);

    const Mode mode = parseMode(pstrModo);
    // The values are matched to the members by position, and six of them are strings of one type,
    // so the compiler would not notice a swapped pair. Keep this order equal to the declaration.
    const Listing listing{mode,          mode == Mode::Number ? RoundEven(Val(pstrModo)) : 0,
                          pstrSepara,    pstrFiltro,
                          pstrPrefijo,   pstrSufijo,
                          pstrExclusion, pstrFiltro == QLatin1String("POS")};
    QString out;
    int search = pnumStart;
    for (const QString& prefix : Split(pstrFormato, QStringLiteral("|"))) {
        // ":ROM" names the block "ROM" and, with pbolGetany other than -1, the records whose keys
        // start with ":ROM". With -1 the mark ":" alone is enough, so all records of that kind in
        // the block are taken.
        const QString block = Mid(prefix, 2);
        const QString recordPrefix = pbolGetany == -1 ? Left(prefix, 1) : Left(prefix, 4);
        // The block is located after the search position; the next prefix's block is looked for after this
        // one's end, or from the start of the text when this one was not found.
        int open = 0;
        const int end = Buscabloque(block, open, 0, search, 0);
        search = end;
        if (open <= 0) continue;
        // Record lines are looked for before the closing line only, each search after the previous record.
        const QStringView inBlock = QStringView(m_corefile).first(end - 1);
        const QString startOfRecord = kLfLt + recordPrefix;
        qsizetype lf = open - 1;  // 0-based index of the LF of the line last found
        // At most 1000 records are taken from each block.
        for (int count = 0; count < 1000; ++count) {
            lf = inBlock.indexOf(startOfRecord, lf + 1);
            if (lf < 0) break;
            // The view counts from 0 and the text functions from 1: an LF at index 10 is position
            // 11, and the "<" after it is position 12.
            const int lt = static_cast<int>(lf) + 2;  // position of the line's "<"
            int lineEnd = InStr(m_corefile, QStringLiteral(">"), lt + 1);
            if (lineEnd == 0) break;
            const QString key = Mid(m_corefile, lt + 1, lineEnd - lt - 1);
            const QString text = Leelinea(lineEnd, end);
            Record record{key, text, text.split(QLatin1Char('|'))};
            // The padding lets short records be read by field number and keeps the field count
            // above zero for the modulo in pieceMatches.
            for (int n = 0; n < 16; ++n) record.fields.append(QString());
            appendItem(out, listing, record);
        }
    }
    if (out.isEmpty()) return QString();
    out.remove(0, 1);
    // Works on the whole list, so the character is also exchanged inside field texts. With "|;"
    // each bar becomes a semicolon; a single character is replaced by itself.
    if (!pstrSepara.isEmpty()) out.replace(pstrSepara.at(0), pstrSepara.at(pstrSepara.size() - 1));
    return out;
}

// Mode N writes bare keys, so the items number one more than the bars. The empty list needs its
// own case, as it would otherwise count as one. The limit of 1000 records per block applies here
// too.
int Classcore::Cantidadvariables(const QString& pstrFormato) {
    const QString list = Listavariables(pstrFormato, QStringLiteral("N"));
    return list.isEmpty() ? 0 : static_cast<int>(list.count(QLatin1Char('|'))) + 1;
}
