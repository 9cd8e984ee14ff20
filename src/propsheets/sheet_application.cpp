/*
 * Shows and saves the application options on three tabs: general, services and editor.
 * Opcionesaplica is the entry: "CARGA" runs load, which finds each service's record key and adds
 * the rows; "APLICA" and "ACEPTA" run apply, which reads the boxes back and writes them. The two
 * share m_keys, so load must come first, or apply finds empty keys and writes no service. Editor
 * options go through Modulegral, the rest to store records.
 */
#include "propsheets/sheet_application.h"

#include "platform/basictext.h"
#include "platform/sharedsettings.h"
#include "ports/mainwindowport.h"
#include "propsheets/formprop_logic.h"
#include "store/classcore.h"

using namespace txt;

namespace sheet {

namespace {

// The services in their order; a frame closes the groups after services 1, 4 and 7 and after the last.
const char* const kServiceNames[ApplicationSheet::kServices] = {
    "Hmi_Kor", "Kyb_Kor", "Mod_Bus", "Expan_Bus", "Hmix", "Bus_I2c", "Rtc_I2c", "See_I2c", "Mem_Flash", "Event_Proc"};
// Indices into kServiceNames, so both lists must keep the same order.
enum Service { HmiKor, KybKor, ModBus, ExpanBus, Hmix, BusI2c, RtcI2c, SeeI2c, MemFlash, EventProc };

struct EditorOption {
    const char* alias;
    const char* caption;
    const char* setting;
};
const EditorOption kOptions[] = {
    {"clkizq", "Activar el uso de Click izquierdo para Ventanas", "Opcion_Clickizquierdo"},
    {"movfnd", "Mover el Fondo de la Ventana al Arrastrar", "Opcion_Moverfondo"},
    {"fstedt", "Activar la Edición Rápida con Click Izquierdo", "Opcion_Edicionrapida"},
    {"opcfnc", "Mostrar Opciones al Seleccionar Función", "Opcion_Opcionfuncion"},
    {"opccrd", "Presentar Barra de Coordenadas y Mensajes", "Opcion_VerCoordenadas"},
    {"opctrn", "Líneas de Transición Elípticas", "Opcion_LineasCurvas"},
};

const QString kInternalBus = QStringLiteral(":DVC004");
const QString kExternalBus = QStringLiteral(":DVC003");
const QString kOn = QStringLiteral("1");

QString name(int service) { return QLatin1String(kServiceNames[service]); }

}  // namespace

void ApplicationSheet::Opcionesaplica(const QString& pstrOpcion, const QString& pstrArgumentos) {
    if (pstrOpcion == QLatin1String("CARGA")) load();
    else if (pstrOpcion == QLatin1String("APLICA") || pstrOpcion == QLatin1String("ACEPTA")) apply();
}

// Reads field 1 of the record as stored, not the box on the sheet; a service without a record
// counts as off.
bool ApplicationSheet::storedOn(int service) const {
    return !m_keys[service].isEmpty() && ValInt(recordFields(m_keys[service], 2).at(1)) == 1;
}

void ApplicationSheet::load() {
    m_p.Cubrehoja(QStringLiteral("SHOW"));
    // Keys are looked up afresh at each load by a text such as ">Hmix|"; apply relies on them
    // later.
    for (int i = 0; i < kServices; ++i) m_keys[i] = core().Detrefreg(QLatin1Char('>') + name(i) + QLatin1Char('|'));
    m_p.Iniciahoja(QStringLiteral("Opciones de la Aplicación    ( ") + mainWindow().GetAppname() +
                   QStringLiteral(" )"));

    const QString chk = QStringLiteral("CHK");
    const QString frame = QStringLiteral("220|150");
    add(QStringLiteral("TAB"), QString(), QStringLiteral("General|300|400"));
    add(chk, QStringLiteral("powdow"),
        QStringLiteral("Activar la Detección de Baja Tensión|0|100|LF|") +
            recordFields(QStringLiteral(":DVC012"), 2).at(1));
    add(QStringLiteral("SHP"), QString(), frame);

    add(QStringLiteral("TAB"), QString(), QStringLiteral("Servicios|300|400"));
    for (int i = 0; i < kServices; ++i) {
        // Thirteen empty fields take the place of a missing record, so at(1) and at(12) stay in
        // range and the row gets no caption and the value 0.
        const QStringList fields = m_keys[i].isEmpty() ? QStringList(13, QString()) : recordFields(m_keys[i], 13);
        add(chk, name(i), fields.at(12) + QStringLiteral("|0|100|LF|") + NumText(Val(fields.at(1))));
        if (i == KybKor || i == Hmix || i == SeeI2c) add(QStringLiteral("SHP"), QString(), frame);
    }
    add(QStringLiteral("SHP"), QString(), frame);

    add(QStringLiteral("TAB"), QString(), QStringLiteral("Entorno|300|400"));
    for (const EditorOption& o : kOptions) {
        add(chk, QLatin1String(o.alias),
            QString::fromUtf8(o.caption) + QStringLiteral("|0|100|LF|") +
                NumText(Val(Modulegral::option(QLatin1String(o.setting)))));
    }
    add(QStringLiteral("SHP"), QString(), frame);
    // Only the lowest bit of the rounded field counts: 2.5 rounds to 2 and shows 0, while 3 shows
    // 1.
    const int bus = static_cast<int>(RoundEven(Val(recordFields(QStringLiteral(":DVC011"), 3).at(2)))) & 1;
    add(chk, QStringLiteral("pinbus"),
        QStringLiteral("Pintar las Conexiones en Forma de Bus |0|100|LF|") + QString::number(bus));
    add(QStringLiteral("SHP"), QString(), frame);
}

void ApplicationSheet::apply() {
    const QString chk = QStringLiteral("CHK");
    const QString off = QStringLiteral("0");
    // Dependent boxes are cleared on the sheet before anything is saved, and the order matters:
    // with Bus_I2c off, See_I2c is set to 0, and the later test of See_I2c then clears Event_Proc
    // too. Testing See_I2c first would leave Event_Proc on.
    if (box(name(HmiKor)) != kOn) assign(chk, name(KybKor), off);
    if (box(name(BusI2c)) != kOn) {
        assign(chk, name(RtcI2c), off);
        assign(chk, name(SeeI2c), off);
    }
    if (box(name(SeeI2c)) != kOn) assign(chk, name(EventProc), off);

    // The bus presets follow a switch that changes: turned on, the bus gets its rate (and the expansion bus a
    // mode); the expansion bus turned off leaves the expansion. A switch left as it was keeps the bus settings.
    const bool expansion = box(name(ExpanBus)) == kOn;
    // storedOn must be asked before the loop below saves the boxes; afterwards old and new state
    // would be equal and no change would be seen.
    if (expansion && !storedOn(ExpanBus)) {
        QMap<int, QString> preset{{2, QStringLiteral("38400")}};
        // A positive mode already in field 3 is kept: 2 stays 2, while 0 or an empty field becomes
        // 1.
        if (Val(recordFields(kInternalBus, 4).at(3)) <= 0) preset[3] = kOn;
        writeFields(kInternalBus, preset);
    } else if (!expansion && storedOn(ExpanBus)) {
        // Zeros are written out because empty fields would leave the old values in place.
        writeFields(kInternalBus, {{3, off}, {4, off}, {5, off}, {6, off}});
    }
    if (box(name(ModBus)) == kOn && !storedOn(ModBus)) writeFields(kExternalBus, {{2, QStringLiteral("9600")}});

    for (int i = 0; i < kServices; ++i)
        if (!m_keys[i].isEmpty()) writeFields(m_keys[i], {{1, box(name(i))}});
    for (const EditorOption& o : kOptions) Modulegral::setOption(QLatin1String(o.setting), box(QLatin1String(o.alias)));
    writeFields(QStringLiteral(":DVC011"), {{1, off}, {2, box(QStringLiteral("pinbus"))}});
    writeFields(QStringLiteral(":DVC012"), {{1, box(QStringLiteral("powdow"))}});
}

}  // namespace sheet
