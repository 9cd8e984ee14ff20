// The row engine: starting a sheet, adding rows through the control registry, reading, setting and calling
// back rows by kind and alias, and showing one page.
#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"
#include "store/modulegral.h"

namespace {

// The comparison is exact and case-sensitive, so a kind written in lower case matches no list.
bool isOneOf(const QString& kind, std::initializer_list<const char*> kinds) {
    for (const char* k : kinds)
        if (kind == QLatin1String(k)) return true;
    return false;
}

}  // namespace

// Looks only at the registered extra kinds; a caller that also accepts built-in kinds has to test
// those separately with isOneOf.
bool FormpropLogic::isExtraKind(const QString& kind) const {
    for (const auto& entry : m_extraKinds)
        if (entry.first == kind) return true;
    return false;
}

// Clears what the last sheet left: the two display switches, the layout cursor and the aliases,
// then the rows themselves through INIC. Rows may be added only after this, since INIC empties the
// row lists of the kind managers.
void FormpropLogic::Iniciahoja(const QString& title) {
    m_hexDisplay = false;
    m_refuseBeyondBounds = false;
    m_layout.startSheet();
    m_registry.clear();
    Titulohoja(title);
    if (m_view) m_view->sheetStarted();
    broadcast(Message::Inic, 0);
}

void FormpropLogic::broadcast(Message message, int page) {
    const QString word = message == Message::Inic     ? QStringLiteral("INIC")
                         : message == Message::Oculta ? QStringLiteral("OCULTA")
                                                      : QStringLiteral("MUESTRA");
    // Only MUESTRA carries a page, and it travels in the index argument; INIC and OCULTA get 0,
    // which their handlers do not read as a row.
    const int index = message == Message::Muestra ? page : 0;
    Controltab(word, index, QString());
    Controltim(word, index, QString());
    Controlshp(word, index, QString());
    Controlhlp(word, index, QString());
    Controlchk(word, index, QString());
    Controlsld(word, index, QString());
    Controlgrd(word, index, QString());
    Controlbut(word, index, QString());
    Controlcmb(word, index, QString());
    Controlval(word, index, QString());
    Controltxt(word, index, QString());
    Controlmix(word, index, QString());
    // The kinds of other subsystems stand where the display-message kind does.
    const auto extra = m_extraKinds;
    // The loop runs over a copy of the list, so a manager that registers or removes kinds while it
    // is called cannot invalidate the iteration.
    for (const auto& kind : extra) kind.second(word, index, QString(), 0);
    // Menus belong to no page, so they are reset with the sheet but take no part in hiding and
    // showing.
    if (message == Message::Inic) Controlmnu(word, 0, QString());
    if (message != Message::Inic && m_view) m_view->visibilityChanged();
}

// Returns false only when no manager knows the kind, and then leaves the answer untouched. The
// number reaches VAL, MIX and the extra kinds; the other managers do not take it.
bool FormpropLogic::sendToKind(const QString& kind, const QString& message, int index, const QString& text, int number,
                               QString* answer) {
    QString a;
    if (kind == QLatin1String("TAB")) a = Controltab(message, index, text);
    else if (kind == QLatin1String("SHP")) a = Controlshp(message, index, text);
    else if (kind == QLatin1String("HLP")) a = Controlhlp(message, index, text);
    else if (kind == QLatin1String("TIM")) a = Controltim(message, index, text);
    else if (kind == QLatin1String("MNU")) a = Controlmnu(message, index, text);
    else if (kind == QLatin1String("CHK")) a = Controlchk(message, index, text);
    else if (kind == QLatin1String("SLD")) a = Controlsld(message, index, text);
    else if (kind == QLatin1String("TXT")) a = Controltxt(message, index, text);
    else if (kind == QLatin1String("VAL")) a = Controlval(message, index, text, number);
    else if (kind == QLatin1String("CMB")) a = Controlcmb(message, index, text);
    else if (kind == QLatin1String("MIX")) a = Controlmix(message, index, text, number);
    else if (kind == QLatin1String("BUT")) a = Controlbut(message, index, text);
    else if (kind == QLatin1String("GRD")) a = Controlgrd(message, index, text);
    else {
        bool found = false;
        for (const auto& entry : m_extraKinds) {
            if (entry.first == kind) {
                // The manager is copied before the call, so it outlives a change it makes to
                // m_extraKinds; the break then leaves the loop without touching the iterator
                // again.
                const KindManager manager = entry.second;
                a = manager(message, index, text, number);
                found = true;
                break;
            }
        }
        if (!found) return false;
    }
    if (answer) *answer = a;
    return true;
}

void FormpropLogic::Agregacontrol(const QString& kind, QString alias, const QString& description) {
    // Each timer row has its own busy flag; a ninth would run without one.
    if (kind == QLatin1String("TIM") && m_registry.count(kind) >= SheetTimers::kRowTimers) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Sub:Agregacontrol - 9 - TIM"));
        return;
    }
    const int index = m_registry.add(kind, alias);
    // A negative index means the registry took no row, so nothing is placed and the layout stays
    // where it was.
    if (index < 0) return;
    // FRW has no manager of its own: the row only moves the layout on, through the AVANCE message
    // of the shape manager, and no shape is stored.
    if (kind == QLatin1String("FRW")) {
        Controlshp(QStringLiteral("AVANCE"), index, description);
        return;
    }
    sendToKind(kind, QStringLiteral("CARGA"), index, description, 0);
}

// An unknown alias and a kind without a readable value, such as TIM or MNU, both give an empty
// string, so a caller cannot tell them from an empty value.
QString FormpropLogic::Leecontrol(const QString& kind, const QString& alias, const QString& request) {
    const int index = m_registry.find(kind, alias);
    if (index < 0) return {};
    // The kinds of other subsystems answer their own readings.
    if (!isOneOf(kind, {"CHK", "SLD", "GRD", "BUT", "CMB", "VAL", "TXT", "MIX"}) && !isExtraKind(kind)) return {};
    QString answer;
    sendToKind(kind, QStringLiteral("APLICA"), index, request, 0, &answer);
    return answer;
}

void FormpropLogic::Asignacontrol(const QString& kind, const QString& alias, const QString& value) {
    const int index = m_registry.find(kind, alias);
    if (index < 0) {
        // HEX is a switch of the whole sheet, not a row, so it is handled where the lookup fails.
        // Only the exact word TRUE turns it on; any other value turns it off.
        if (kind == QLatin1String("HEX")) m_hexDisplay = value == QLatin1String("TRUE");
        return;
    }
    // A grid value that starts with DIM: re-dimensions the grid instead of filling it. Mid counts
    // from 1, so position 5 is the first character after the prefix.
    if (kind == QLatin1String("GRD") && txt::Left(value, 4) == QLatin1String("DIM:")) {
        Controlgrd(QStringLiteral("DIMENSION"), index, txt::Mid(value, 5));
        return;
    }
    if (isOneOf(kind, {"TIM", "CHK", "SLD", "GRD", "BUT", "CMB", "VAL", "TXT", "MIX"}) || isExtraKind(kind))
        sendToKind(kind, QStringLiteral("ASIGNA"), index, value, 0);
}

void FormpropLogic::Eventoscontrol(const QString& kind, const QString& alias, const QString& spec) {
    const int index = m_registry.find(kind, alias);
    if (index < 0 || !isOneOf(kind, {"GRD", "CHK"})) return;
    sendToKind(kind, QStringLiteral("INICEVEN"), index, spec, 0);
}

void FormpropLogic::Editacelda(const QString& kind, const QString& alias, const QString& value) {
    const int index = m_registry.find(kind, alias);
    if (index < 0 || kind != QLatin1String("GRD") || txt::Left(value, 4) != QLatin1String("CELL")) return;
    // Position 6 skips CELL and one separator: "CELL:02|03|x" sends "02|03|x", which EDITCELL
    // reads as row 2, column 3 and editor types "x".
    Controlgrd(QStringLiteral("EDITCELL"), index, txt::Mid(value, 6));
}

void FormpropLogic::Lanzamenu(const QString& alias, const QString& context, const QString& flags) {
    const int index = m_registry.find(QStringLiteral("MNU"), alias);
    if (index < 0) return;
    // Called directly because sendToKind has no way to pass the flags.
    Controlmnu(QStringLiteral("LANZAMENU"), index, context, flags);
}

void FormpropLogic::Ocultacontroles() { broadcast(Message::Oculta, 0); }

// Showing a page only turns rows on. Rows of a page shown before stay visible until
// Ocultacontroles runs, so a page change needs that call first.
void FormpropLogic::Muestrapagina(int page) {
    broadcast(Message::Muestra, page);
    Quitafoco();
}
