// The drawing store: its two texts, the drawing section of the application file and the drawing undo ring.
#include "drawing/moduledraw_store.h"

#include <array>

#include "drawing/moduledraw_tags.h"
#include "platform/basictext.h"

using namespace txt;

namespace Moduledraw {
namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kEmptyConfig = QStringLiteral("<CFG>\r\n<VERNUM>|1|2|1|</VER>\r\n");
constexpr int kUndoSlots = 16;

struct Store {
    QString drawing;     // "<CFG>...</CFG>" CR LF "<PNT>...</PNT>" CR LF
    QString blocks;      // "<TEX>...</TEX>" CR LF
    QString current;     // current drawing key
    QString fileName;    // drawing-set file name
    std::array<QString, kUndoSlots> undo;
    int writePos = 0;
    int oldestPos = 0;
    QString lastState;
};

Store& store() {
    static Store s;
    return s;
}

QString currentState() { return store().drawing + store().blocks; }

}  // namespace

QString Textodibujos() {
    return QStringLiteral("//Documentación de aplicación y tareas") + kCrLf + QStringLiteral("<DIB>") + kCrLf +
           store().drawing + store().blocks + QStringLiteral("</DIB>") + kCrLf;
}

void Cargadibujos(const QString& section) {
    if (section.isEmpty() || section == QLatin1String("ERROR")) {
        Iniciadibujos();
        return;
    }
    int pos = 0;
    QString config = Leeetiqueta(QStringLiteral("*|CFG(ALL)"), section, pos);
    pos = 0;
    QString drawings = Leeetiqueta(QStringLiteral("*|PNT(ALL)"), section, pos);
    pos = 0;
    QString blocks = Leeetiqueta(QStringLiteral("*|TEX(ALL)"), section, pos);
    if (config.isEmpty()) config = kEmptyConfig;
    if (drawings.isEmpty()) drawings = QStringLiteral("<PNT>") + kCrLf;
    if (blocks.isEmpty()) blocks = QStringLiteral("<TEX>") + kCrLf;
    store().drawing = config + QStringLiteral("</CFG>") + kCrLf + drawings + QStringLiteral("</PNT>") + kCrLf;
    store().blocks = blocks + QStringLiteral("</TEX>") + kCrLf;
    Deshacerdibujo(QStringLiteral("INIC"));
}

void Iniciadibujos() {
    store().fileName.clear();
    store().drawing = kEmptyConfig + QStringLiteral("</CFG>") + kCrLf + QStringLiteral("<PNT>") + kCrLf +
                      QStringLiteral("</PNT>") + kCrLf;
    store().blocks = QStringLiteral("<TEX>") + kCrLf + QStringLiteral("</TEX>") + kCrLf;
    Deshacerdibujo(QStringLiteral("INIC"));
}

QString Dibujoactual() { return store().current.isEmpty() ? QStringLiteral("DRW000") : store().current; }
QString Archivodibujos() { return store().fileName; }
QString Textobloques() { return store().blocks; }
QString& drawingText() { return store().drawing; }
QString& blockText() { return store().blocks; }
void setCurrentDrawing(const QString& key) { store().current = key; }

QString Deshacerdibujo(const QString& word) {
    Store& s = store();
    if (word == QLatin1String("INIC")) {
        s.writePos = 0;
        s.oldestPos = 0;
        s.lastState = currentState();
    } else if (word == QLatin1String("BUFF")) {
        s.lastState = currentState();
    } else if (word == QLatin1String("STAT")) {
        return s.writePos != s.oldestPos ? QStringLiteral("Ok") : QString();
    } else if (word == QLatin1String("PUSH")) {
        const QString state = currentState();
        if (state == s.lastState) return QString();
        s.undo[s.writePos] = s.lastState;
        s.writePos = (s.writePos + 1) % kUndoSlots;
        if (s.writePos == s.oldestPos) s.oldestPos = (s.oldestPos + 1) % kUndoSlots;
        s.lastState = state;
    } else if (word == QLatin1String("POPS")) {
        if (s.writePos == s.oldestPos) return QString();
        s.writePos = (s.writePos + kUndoSlots - 1) % kUndoSlots;
        s.lastState = s.undo[s.writePos];
        const int tex = InStr(s.lastState, QStringLiteral("<TEX>"));
        if (tex <= 1) return QString();
        s.drawing = Left(s.lastState, tex - 1);
        s.blocks = Mid(s.lastState, tex);
        // The drawing window redraws the current drawing from here once it exists.
    }
    return QString();
}

}  // namespace Moduledraw
