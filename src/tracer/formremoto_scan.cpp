// The scan and topic table of the gateway window: its layouts, editing, normalisation, copy menu, and the read
// and write of the scan blocks 8 to B.
#include "platform/basictext.h"
#include "store/modulegral.h"
#include "tracer/formremoto_logic.h"
#include "tracer/gatewaytexts.h"

using namespace txt;
using namespace gateway;

namespace {
const QString kCopyTopic = QString::fromUtf8("Copiar Tópico");
const QString kCopyColumn = QStringLiteral("Copiar Columna");
// Block order is entry order, eight entries to a block: 1 to 8 in block 8, 25 to 32 in block B.
const QString kScanBlocks = QStringLiteral("89AB");
}  // namespace

// Runs one word on the table; only GET returns text. LOD and SAV run AJS afterwards so that the
// topics follow the changed cells, and SAV ends in ESC, whose zeroed edit row makes a second SAV
// store nothing.
QString FormremotoLogic::Controlbarridos(const QString& word, const QString& argument) {
    tracer::TextGrid& grid = ctl.scan;
    EditBox& edit = ctl.scanEdit;
    const Client client = clientOf(m_mode);
    if (word == QLatin1String("INI")) {
        layoutScanTable(grid, client);
        m_view.changed(RemoteControl::Scan);
    } else if (word == QLatin1String("LOD")) {
        if (client == Client::Velcore || argument.isEmpty()) return QString();
        loadScanTable(grid, client, argument);
        Controlbarridos(QStringLiteral("AJS"));
    } else if (word == QLatin1String("GET")) {
        return packScanTable(grid, client);
    } else if (word == QLatin1String("EDT")) {
        // Row 0 holds the headings, and the topic in column 8 is derived by AJS, so neither opens
        // the editor.
        if (grid.row > 0 && grid.column < 8) {
            edit = EditBox{grid.row, grid.column, grid.cell(grid.row, grid.column), true};
            m_view.changed(RemoteControl::ScanEdit);
        }
    } else if (word == QLatin1String("SAV")) {
        Distribuyegrillas(QStringLiteral("SCAN"));
        // The row is checked against the table again because INI can shrink it from 33 to 17 rows
        // while the editor is open.
        if (edit.row > 0 && edit.row < grid.rows() && edit.column < 8) {
            // A period the gateway's time code cannot carry is refused; the cell keeps its value.
            const bool period = client != Client::Velcore && edit.column == Period;
            if (period && Val(Replace(edit.text, QStringLiteral(","), QStringLiteral("."))) >= kPeriodLimit) {
                setStatus(gatewaytext::kBadPeriod);
            } else {
                grid.setCell(edit.row, edit.column, edit.text);
                Controlbarridos(QStringLiteral("AJS"));
                m_view.changed(RemoteControl::Scan);
            }
        }
        Controlbarridos(QStringLiteral("ESC"));
    } else if (word == QLatin1String("ESC")) {
        edit.row = 0;
        edit.column = 0;
        edit.visible = false;
        m_view.changed(RemoteControl::ScanEdit);
    } else if (word == QLatin1String("MNU")) {
        if (m_mouseColumn == Topic) {
            m_menuRow = m_mouseRow;
            m_view.popupScanMenu({kCopyTopic, kCopyColumn});
        }
    } else if (word == QLatin1String("SEL")) {
        if (argument == kCopyTopic) {
            m_view.setClipboard(grid.cell(m_menuRow, Topic));
        } else if (argument == kCopyColumn) {
            QStringList topics;
            // The copy ends at the first row without a topic; topics below such a gap are left
            // out.
            for (int r = 1; r < grid.rows() && !grid.cell(r, Topic).isEmpty(); ++r) topics << grid.cell(r, Topic);
            m_view.setClipboard(topics.join(QLatin1Char(';')));
        }
    } else if (word == QLatin1String("AJS")) {
        normaliseScanTable(grid, client, Tablaparametros(QStringLiteral("ALS")));
        m_view.changed(RemoteControl::Scan);
    }
    return QString();
}

// SAV writes to the editor's own row and column, not to the grid's, so an open edit lands in the
// cell where it began before EDT opens the clicked one.
void FormremotoLogic::scanGridClicked(int row, int column) {
    ctl.scan.row = row;
    ctl.scan.column = column;
    Controlbarridos(QStringLiteral("SAV"));
    Controlbarridos(QStringLiteral("EDT"));
}

void FormremotoLogic::scanEditKey(int key) {
    if (key == 13) Controlbarridos(QStringLiteral("SAV"));
    else if (key == 27) Controlbarridos(QStringLiteral("ESC"));
}

void FormremotoLogic::scanGridRightClick(int row, int column) {
    m_mouseRow = row;
    m_mouseColumn = column;
    Controlbarridos(QStringLiteral("MNU"));
}

void FormremotoLogic::scanMenuChosen(const QString& caption) { Controlbarridos(QStringLiteral("SEL"), caption); }

// The rows of the four blocks up to an erased one. A failed block keeps the table as it was.
bool FormremotoLogic::readScanTable() {
    // Transaccion waits for events, in which the window can be destroyed; the shared Life outlives
    // it and is tested before any member is touched again.
    const std::shared_ptr<Life> life = m_life;
    QString collected;
    for (QChar block : kScanBlocks) {
        const QString line = QStringLiteral("RD") + block + QStringLiteral(": ");
        const QString answer = Transaccion(line, 100, 20, 3, 10);
        if (!life->alive) return false;
        bool erased = false;
        const std::optional<QString> rows = failedAnswer(answer) ? std::nullopt : scanBlockRows(answer, &erased);
        if (!rows) {
            setStatus(gatewaytext::kReadFailed + Trim(line));
            pointer(false);
            message(gatewaytext::kReadFailedMessage);
            return false;
        }
        // writeScanTable fills the end with F, so the blocks after an erased one hold no entries
        // and are not asked for.
        if (erased) break;
        collected += QLatin1Char('|') + *rows;
    }
    // Each block was added behind a bar; Mid counts from 1, so this drops the first bar, and
    // loadScanTable removes the others.
    if (!collected.isEmpty()) Controlbarridos(QStringLiteral("LOD"), Mid(collected, 2));
    return true;
}

// Sends all four blocks even for a short table, which overwrites entries left from a longer one.
// With nothing packed it returns true and sends no line.
bool FormremotoLogic::writeScanTable() {
    const std::shared_ptr<Life> life = m_life;
    const QString text = Trim(Controlbarridos(QStringLiteral("GET")));
    if (text.isEmpty()) return true;
    pointer(true);
    setStatus(QStringLiteral("START WRITING"));
    // Ten entries of eight digits make 80 digits and get 176 F: block 8 takes entries 1 to 8,
    // block 9 the last two and 48 F, and blocks A and B are F throughout.
    const QString padded = Left(text + QString(256, QLatin1Char('F')), 256);
    for (int i = 0; i < 4; ++i) {
        const QString line = QStringLiteral("WR") + kScanBlocks.at(i) + QLatin1Char('=') +
                             Modulegral::Prefijalongitud(Modulegral::Hexatexto(Mid(padded, 64 * i + 1, 64)));
        const QString answer = Transaccion(line, 100, 30, 5, 10);
        if (!life->alive) return false;
        if (answer.isEmpty()) {
            setStatus(gatewaytext::kWriteFailed + Left(line, 4));
            pointer(false);
            message(gatewaytext::kWriteFailedMessage);
            return false;
        }
    }
    setStatus(QStringLiteral("WRITING OK"));
    pointer(false);
    return true;
}
