#pragma once
// The communications window (Formcom) as the main window and the tool controller reach it: the serial-link
// words, the Modbus service, the port and options menus, the driver installer and the RTS and DTR boxes.
// The window itself is a tool window the main window loads hidden at start-up.
#include <QString>

#include "ports/port.h"

class QObject;

// The word of a write to the controller the user asked for (the events table, the clock) while its Modbus exchange
// waits (platform/longwork.h).
inline const QString kSendingWord = QStringLiteral("Espere: Hay un Envío al Autómata en Curso");

class CommPort {
public:
    virtual ~CommPort() = default;
    // Serial-link words ("ESTADO", "FINALIZA", "BREAKSTAT", "BREAKENAB", "BREAKDISB", ...) with a text argument
    // and an optional object; answers a text ("ESTADO": "CERRADO" or the port's name). "PROGRAMA" and
    // "ACTUALIZA" answer the port's name after a download that went through, else "ERROR: " and the reason.
    virtual QString Commcontrol(const QString& word, const QString& argument, QObject* object = nullptr) = 0;
    // Modbus service words ("SETBAUD", "ESTADO", "TRAZADO", "BARRIDO", "ENVIA", ...); failures are not reported.
    virtual QString Modbuscontrol(const QString& word, const QString& argument, QObject* object = nullptr,
                                  const QString& mode = QString()) = 0;
    // The main window's port menu: "GOT" when its title is clicked, "SEL" with the index of the chosen item.
    virtual QString AdminPuerto(const QString& word, int index) = 0;
    // The main window's communication options menu ("Opciones" with the index of the clicked item).
    virtual void AdminCommenu(const QString& menuWord, int index) = 0;
    // "Instalar CH340" or "Desinstalar CH340".
    virtual void Instaladriver(const QString& word) = 0;
    // Asked first by a port box whose row the user chose: while a long work waits (platform/longwork.h) the port is
    // the work's, and the choice is refused with the work's word on the status line and the boxes showing the port in
    // use again; answers true then. Without a port of its own the link refuses nothing.
    virtual bool refusePortChoice() { return false; }
    // The "RTS" and "DTR" boxes: 1 ticked, 0 not.
    virtual int Checkrts() = 0;
    virtual void setCheckrts(int value) = 0;
    virtual int Checkdtr() = 0;
    virtual void setCheckdtr(int value) = 0;

    // Without the communications window no port is open: "ESTADO" answers "CERRADO", "BREAKSTAT" "0", every
    // other word "", and the boxes are not ticked.
    static CommPort& nullImpl();
};

inline CommPort& commLink() { return Port<CommPort>::get(); }
