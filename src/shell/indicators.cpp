/*
 * Keeps the save and compile marks and the one-line status box, and passes changes to the view
 * when one is set. The mark colours are themselves the state that Estamodificado and
 * Requierecompilar answer from, so showSave and showCompile store them before looking for a view.
 * Status text goes through Muestraestado, which remembers the line written; the label and the last
 * owner then decide what a later message or clearing call may do to that line.
 */
#include "shell/indicators.h"

#include <algorithm>

#include "platform/basictext.h"
#include "ports/commandhost.h"
#include "store/classcore.h"

using namespace txt;

namespace {

const QString kSave = QStringLiteral("SAVE");
const QString kReset = QStringLiteral("RESET");
const QString kDisable = QStringLiteral("DISABLE");
const QString kEnable = QStringLiteral("ENABLE");
constexpr int kLabelWidth = 127;

void undoRing(const QString& word) { core().Deshacerfunc(word, Indicators::undoButton()); }

}  // namespace

const QString& Indicators::undoButton() {
    static const QString name = QStringLiteral("tbnDeshacer");
    return name;
}

void Indicators::showSave(bool modified) {
    m_saveColour = modified ? kModified : kClean;
    if (m_view)
        m_view->showMark(IndicatorView::Mark::Save, m_saveColour, modified ? 41 : 3,
                         modified ? QStringLiteral("Guardar Aplicación Editada en Disco")
                                  : QStringLiteral("Guardar Aplicación en Disco"));
}

void Indicators::showCompile(bool changed) {
    m_compileColour = changed ? kChanged : kClean;
    // The debugging popup's simulation and trace items, as the menu's "Simular aplicación", wait for a build of the
    // current logic.
    commandHost().Habilitacomandos(changed ? QStringLiteral("D_SEC") : QStringLiteral("E_SEC"));
    if (m_view)
        m_view->showMark(
            IndicatorView::Mark::Compile, m_compileColour, changed ? 39 : 9,
            changed ? QStringLiteral("Compilar la Aplicación Editada") : QStringLiteral("Compilar la Aplicación"));
}

void Indicators::Marcamodificado(const QString& word, int undo) {
    if (word == kReset) {
        m_saveSuspended = 0;
        showSave(false);
        undoRing(kReset);
    } else if (word == kDisable) {
        m_saveSuspended = -1;
    } else if (word == kEnable) {
        m_saveSuspended = 0;
    }
    // RESET also gets here, so the clean mark shown above is replaced by the result of the file
    // comparison below. ENABLE is kept out because the last branch would turn a mark still shown
    // into clean.
    if (m_saveSuspended == 0 && word != kEnable) {
        if (word == kSave) {
            showSave(true);
            if (undo == -1) {
                // The step is recorded before the test because the test asks about the snapshot.
                // With any other undo value no comparison is made here.
                undoRing(QStringLiteral("BACK"));
                if (core().snapshotIsFileText()) showSave(false);
            }
        } else {
            // An application the load changed (an upgraded file) differs from its file from the start.
            showSave(word == kReset && core().hasFileText() && !core().isFileText());
        }
    }
    undoRing(QStringLiteral("STATUS"));
}

int Indicators::Estamodificado() {
    // Asking can itself clear the mark; while marking is suspended the colour is answered as it
    // stands.
    if (m_saveColour == kModified && m_saveSuspended == 0 && core().isFileText()) showSave(false);
    return m_saveColour == kModified ? -1 : 0;
}

void Indicators::Marcacompilar(const QString& word) {
    if (word == kReset) m_compileSuspended = 0;
    else if (word == kDisable) m_compileSuspended = -1;
    else if (word == kEnable) m_compileSuspended = 0;
    // A SAVE that arrives while suspended is dropped, and ENABLE does not bring it back.
    if (m_compileSuspended == 0 && word != kEnable) showCompile(word == kSave);
}

void Indicators::Muestraprogreso(const QString& text, const QString& mode, const QString& owner) {
    if (mode == QLatin1String("MSG")) {
        if (owner == m_lastOwner || m_lastOwner == QLatin1String("PRG")) return;
        Muestraestado(text, kMessageFore, 0, false);
        m_lastOwner = owner;
        return;
    }
    Muestraestado(QString(), 0, 0, false);
    if (text.startsWith(QLatin1Char('#'))) {
        // A run of steps starts at the count given (a 16-bit number). The number shown never goes back: a word's number
        // is above every one shown before it, whatever ran between them.
        const int count =
            static_cast<int>(std::clamp<qint64>(RoundEven(Val(QStringLiteral("0") + Mid(text, 2))), -32768, 32767));
        // With the counter at 10, "#4" keeps 10 and puts the run start at 6, so the next step
        // shows 11 and selects (11 - 6) / 2 = 2 characters.
        m_step = std::max(m_step, count);
        m_runStart = m_step - count;
        if (m_view) m_view->selectStatus(0, false);
    } else {
        // An empty text counts a step under the previous label.
        if (!text.isEmpty()) m_label = text;
        if (m_step < 32767) ++m_step;
        // Whole, right-aligned in three characters at least.
        const QString line = QString::number(m_step).rightJustified(3) + QStringLiteral(":  ") +
                             Left(m_label + QString(kLabelWidth, QLatin1Char(' ')), kLabelWidth);
        Muestraestado(line, 0, 0, false);
        m_progressLine = line;
        if (m_view) {
            // The selection grows with the steps of the run, as a bar.
            if (mode == QLatin1String("NO_FOCUS")) m_view->selectStatus(0, false);
            else m_view->selectStatus(qMax(0, (m_step - m_runStart) / 2), true);
        }
    }
    // A step without an owner leaves the former one in place, so "PRG" goes on blocking messages.
    if (!owner.isEmpty()) m_lastOwner = Trim(owner);
}

void Indicators::clearMessage(const QString& owner) {
    // Without the test for empty, a caller with no owner name would match a line that has no owner
    // and blank it.
    if (owner.isEmpty() || owner != m_lastOwner) return;
    Muestraestado(QString(), 0, 0, false);
    m_lastOwner.clear();
}

void Indicators::takeBackProgress(const QString& text) {
    // If other text has been written since the last step, m_shown no longer equals m_progressLine
    // and the line stays. The counter and the label are kept either way.
    if (text.isEmpty() || m_label != text || m_shown != m_progressLine) return;
    Muestraestado(QString(), 0, 0, false);
}

void Indicators::Muestraestado(const QString& text, int foreColor, int backColor, bool bold) {
    m_shown = text;
    if (m_view) m_view->writeStatus(text, foreColor, backColor, bold);
}

void Indicators::Muestraseguimiento(const QString& text) {
    if (m_view) m_view->writeTracking(text);
}
