#pragma once
// The serial link as the program has it while the communications window is not there: no port ever opens, and
// the window's RTS and DTR boxes and its break wake-up flag keep the states they are given. They start from the
// settings "Activar_Rts", "Activar_Dtr" and "Habilita_Break" (defaults 1, 0 and 1, as the window starts them)
// and are written back to those settings at "FINALIZA", as a number preceded by a blank.
#include "ports/commport.h"

class CommStandIn final : public CommPort {
public:
    CommStandIn();

    // "ESTADO" answers "CERRADO"; "BREAKSTAT" the break flag as a number; "BREAKENAB" and "BREAKDISB" set it;
    // "FINALIZA" writes the three settings; every other word answers "".
    QString Commcontrol(const QString& word, const QString& argument, QObject* object = nullptr) override;
    // "ESTADO" answers "CERRADO", every other word "".
    QString Modbuscontrol(const QString& word, const QString& argument, QObject* object = nullptr,
                          const QString& mode = QString()) override;
    QString AdminPuerto(const QString&, int) override { return {}; }
    void AdminCommenu(const QString&, int) override {}
    void Instaladriver(const QString&) override {}
    int Checkrts() override { return m_rts; }
    void setCheckrts(int value) override { m_rts = value > 0 ? 1 : 0; }
    int Checkdtr() override { return m_dtr; }
    void setCheckdtr(int value) override { m_dtr = value > 0 ? 1 : 0; }

private:
    int m_rts = 1;
    int m_dtr = 0;
    int m_break = 1;
};
