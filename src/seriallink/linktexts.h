#pragma once
// Fixed texts of the serial link shared by its source files: port box rows, link type texts and messages.
#include <QString>

namespace linktext {

inline const QString kCrLf = QStringLiteral("\r\n");

// Port box rows 0 to 5; port rows follow from 6 on.
inline const QString kCerrado = QStringLiteral("CERRADO");
inline const QString kEditar = QStringLiteral("EDITAR");
inline const QString kAgregar = QStringLiteral("AGREGAR");
inline const QString kRevisar = QStringLiteral("REVISAR");
inline const QString kAuto = QStringLiteral("AUTO");
inline const QString kSeparator = QStringLiteral("------------------------");
constexpr int kFixedRows = 6;

inline const QString kDefaultPorts = QStringLiteral("1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16");

// Bootloader and firmware types.
inline const QString kBusquedaAutomatica = QStringLiteral("0 Búsqueda Automática");
inline const QString kBootloaderDirecto = QStringLiteral("1 BootLoader Directo");
inline const QString kNingunFirmware = QStringLiteral("0 Ningún Firmware");
inline const QString kFirmwareExterno = QStringLiteral("1 Firmware Externo");
inline const QString kFirmwareIntegrado = QStringLiteral("2 Firmware Integrado");
inline const QString kFirmwareSerial = QStringLiteral("3 Firmware Serial");
inline const QString kFirmwareDirecto = QStringLiteral("4 Firmware Directo");
inline const QString kNucleoIntegrado = QStringLiteral("5 Núcleo Integrado");

// What to check after a download that failed by the port, and after one that failed by the controller.
inline const QString kRevisePuerto =
    QStringLiteral("Revise el Cable y el Adaptador del Puerto, y Elija de Nuevo el Puerto");
inline const QString kReviseControlador =
    QStringLiteral("Revise el Cable y la Alimentación del Controlador, y Programe de Nuevo");
// A download that sent a page too late for the bootloader, again and again, on a computer busy with other programs.
inline const QString kProgramacionDemorada = QStringLiteral("PROGRAMACIÓN DETENIDA POR COMPUTADOR OCUPADO EN PAGINA ");
inline const QString kCierreProgramas =
    QStringLiteral("Cierre los Programas que Ocupan el Computador, o Espere que Terminen, y Programe de Nuevo");

// The words of the link's long works, for a command refused while one waits (platform/longwork.h).
inline const QString kBuscando = QStringLiteral("Espere: Hay una Búsqueda de Puertos en Curso");
inline const QString kProgramando = QStringLiteral("Espere: Hay una Compilación o una Programación en Curso");

inline const QString kOtraAplicacion =
    QStringLiteral("Hay Otra Aplicación Utilizando el Puerto. Por Favor Desconéctela");

// Error numbers of the port component in the error log.
constexpr int kErrPortInvalid = 8002;
constexpr int kErrPortInUse = 8005;
constexpr int kErrPortNotOpen = 8012;
constexpr int kErrPortFailure = 8015;
constexpr int kErrNoMethod = 438;

}  // namespace linktext
