#pragma once
// The communications window (Formcom) and its serial-link and Modbus services as other subsystems reach them:
// the link words of Commcontrol, the Modbus words of Modbuscontrol, the main window's port and options menus,
// the USB-serial driver installer and the RTS and DTR boxes.
#include <QString>
#include <QStringList>

#include <functional>

#include "platform/port.h"

class CommPort {
public:
    // A callback the service calls with its texts (the scan callback gets the registered prefix and the image).
    using Callback = std::function<void(const QStringList& arguments)>;

    virtual ~CommPort() = default;
    // Link words ("ESTADO" answers "CERRADO" while no port is open, else the port's name; "BREAKSTAT" "1"/"0").
    virtual QString Commcontrol(const QString& word, const QString& argument) = 0;
    // Modbus words: "SETBAUD", "ESTADO", "TRAZADO" (argument "method|prefix", callback the target), "BARRIDO"
    // ("ON;" period ";" scan list, or "OFF"), "ENVIA" (a request record), "LECTURA"; others pass to Commcontrol.
    virtual QString Modbuscontrol(const QString& word, const QString& argument, const Callback& target = {},
                                  const QString& mode = QString()) = 0;
    // The main window's port menu: "GOT" when its title is clicked, "SEL" with the clicked item's index.
    virtual QString AdminPuerto(const QString& word, int index) = 0;
    // The communications window's popup menu kept in the main window ("Opciones" with the item index).
    virtual void AdminCommenu(const QString& word, int index) = 0;
    // "Instalar CH340" or "Desinstalar CH340".
    virtual void Instaladriver(const QString& word) = 0;
    // The communications window's RTS and DTR boxes (1 ticked, 0 not).
    virtual int Checkrts() = 0;
    virtual void setCheckrts(int value) = 0;
    virtual int Checkdtr() = 0;
    virtual void setCheckdtr(int value) = 0;

    // Without the communications window no port is ever open: "ESTADO" answers "CERRADO", "BREAKSTAT" "0",
    // every other word "" and nothing is sent; both boxes read 0.
    static CommPort& nullImpl();
};

inline CommPort& comm() { return Port<CommPort>::get(); }
