/*
 * Edits a task's context, its four maneuver block flags and whether it holds the HMI. Load must
 * run before apply: it sets m_key, which names the record to write, and m_hmiHolder, the holder
 * found at that time, against which applyHmi decides. The block table ties the check boxes to the
 * stored flags, and both methods walk it in the same order.
 */
#include "propsheets/sheet_task.h"

#include "platform/basictext.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"
#include "store/modulegral.h"

using namespace txt;

namespace sheet {

namespace {

const QString kHmi = QStringLiteral(":DVC000");

// The alias names the check box row, and the state becomes part of the key with which apply
// searches for the block's maneuvers.
struct Block {
    const char* alias;
    const char* caption;
    const char* state;
};
// The order is that of the flags stored in field 12, so moving an entry would give existing
// records' flags to other blocks.
const Block kBlocks[] = {
    {"power", "Activar el bloque de maniobras de energización", "700"},
    {"inicio", "Activar el bloque de maniobras de reinicio", "750"},
    {"previo", "Activar el bloque de maniobras anteriores", "800"},
    {"poster", "Activar el bloque de maniobras posteriores", "900"},
};

}  // namespace

void TaskSheet::Opcionestarea(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load(pstrArgumentos);
    else if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) apply();
}

void TaskSheet::load(const QString& argument) {
    m_p.Cubrehoja(QStringLiteral("SHOW"));
    // The added "|" makes sure a second item exists when the argument carries no name.
    const QStringList items = (argument + QStringLiteral("|")).split(QLatin1Char('|'));
    const QString reference = items.at(0);
    const QString name = items.at(1);
    // ";TSK002" loses its first character, any other form its first three, so that m_key starts at
    // the task key in both cases.
    m_key = reference.startsWith(QLatin1Char(';')) ? Mid(reference, 2) : Mid(reference, 4);
    m_p.Iniciahoja(QStringLiteral("Opciones de la Tarea  ") + NumText(Val(Mid(m_key, 4, 3))) + QStringLiteral("  ( ") +
                   name + QStringLiteral(" )"));

    const QStringList task = recordFields(QStringLiteral(";") + m_key, 13);
    add(QStringLiteral("TAB"), QString(), QStringLiteral("General|500|500"));
    add(QStringLiteral("HLP"), QString(),
        QStringLiteral("2|El contexto de operación de la tarea está relacionado con la periodicidad con la cual es "
                       "llamada desde el RTOS"));
    add(QStringLiteral("CMB"), QStringLiteral("tarea"),
        QStringLiteral("Contexto de la tarea|45|100|") + task.at(10) + QLatin1Char('|') +
            core().Listavariables(QStringLiteral(":SHD"), QStringLiteral("R"), 0, 0, QStringLiteral("|;")));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|200"));
    // Padded to at least four entries; a missing flag shows as 0.
    const QStringList flags = (task.at(12) + QStringLiteral(";;;")).split(QLatin1Char(';'));
    for (int k = 0; k < 4; ++k) {
        add(QStringLiteral("CHK"), QLatin1String(kBlocks[k].alias),
            QString::fromUtf8(kBlocks[k].caption) + QStringLiteral("|0|100|LF|") + NumText(Val(flags.at(k))));
    }
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|200"));

    const QStringList hmi = recordFields(kHmi, 9);
    // Held as a six-character key, a colon and the HMI record's field 1, as in "TSK002:1", so
    // position 8 is the digit the box shows. For a holder other than this task the digit is forced
    // to 0 and the box starts clear.
    m_hmiHolder = hmi.at(8) + QLatin1Char(':') + hmi.at(1);
    if (Left(m_hmiHolder, 6) != m_key) m_hmiHolder = Left(m_hmiHolder, 6) + QStringLiteral(":0");
    add(QStringLiteral("CHK"), QStringLiteral("hmi"),
        QStringLiteral("Asignar HMI a la Tarea: ") + Left(name, 30) + QStringLiteral("|0|100|LF|") +
            NumText(Val(Mid(m_hmiHolder, 8, 1))));
    add(QStringLiteral("SHP"), QString(), QStringLiteral("200|200"));
}

void TaskSheet::apply() {
    QString flags;
    for (int k = 0; k < 4; ++k) {
        if (k > 0) flags += QLatin1Char(';');
        // The added "0" gives exactly one character even for an empty answer. This keeps flag k at
        // character 2k of the text, where the forced "1" is put: block 2 is character 4 of
        // "0;0;1;0".
        flags += Left(read(QStringLiteral("CHK"), QLatin1String(kBlocks[k].alias)) + QStringLiteral("0"), 1);
        // A block that holds maneuvers always stays shown.
        int position = 0;
        if (core().Buscaelemento(QStringLiteral("MNB000EST") + QLatin1String(kBlocks[k].state) + m_key, position,
                                 QString()) == -1)
            flags[2 * k] = QLatin1Char('1');
    }

    const QString text = read(QStringLiteral("CMB"), QStringLiteral("tarea"));
    const int index = ValInt(read(QStringLiteral("CMB"), QStringLiteral("tarea"), QStringLiteral("INDEX")));
    const QString key = QStringLiteral(";") + m_key;
    // A record too short for these fields is left unwritten, but the HMI assignment below is still
    // applied. The context's number, its text and the value taken from its own record change
    // together, so they stay in step.
    if (core().Regpropval(key, QStringLiteral("ALL")).count(QLatin1Char('|')) >= 13) {
        QMap<int, QString> fields{{12, flags}};
        // With no context chosen the stored one stays.
        if (index >= 0) {
            fields[5] = core().Regpropval(QStringLiteral(":SHD") + Modulegral::Rellenatres(QString::number(index)),
                                          QStringLiteral("1"));
            fields[10] = QString::number(index);
            fields[11] = text;
        }
        writeFields(key, fields);
    }
    applyHmi();
}

void TaskSheet::applyHmi() {
    const QString holder = Left(m_hmiHolder, 6);
    const bool ticked = read(QStringLiteral("CHK"), QStringLiteral("hmi")) == QLatin1String("1");
    // Clearing the box frees the HMI only if this task does not use the display; otherwise it
    // remains the holder.
    if (holder == m_key) {
        if (!ticked && !usesDisplay(QStringLiteral(";") + m_key)) writeFields(kHmi, {{8, QStringLiteral("TSKNON")}});
        return;
    }
    if (!ticked) return;
    // The store is asked again, since the HMI may have been freed after loading. A holder that
    // uses the display keeps it, and the tick then changes nothing.
    if (core().Regpropval(kHmi, QStringLiteral("8")) == QLatin1String("TSKNON") ||
        !usesDisplay(QStringLiteral(";") + holder))
        writeFields(kHmi, {{8, m_key}});
}

}  // namespace sheet
