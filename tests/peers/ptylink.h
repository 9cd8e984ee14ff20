#pragma once
// The serial link of the program on a real port: QSerialPort on a pseudo-terminal whose other end is the emulated
// controller, installed as the program's link. The link and the controller share a clock that the bytes on the line
// and the test drive, so that however slow each pass of the event loop is, neither gives up on the other. The
// settings list the pseudo-terminal as the only candidate port (the system's list never names it); the test starts the
// link ("INICIO") once its own settings are written.
#include <QSettings>

#include "common/fakes.h"
#include "peers/ptyclock.h"
#include "peers/ptycontroller.h"
#include "platform/settingsstore.h"
#include "ports/commport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"

class PtyLink {
public:
    PtyLink() {
        clock.join(line, controller);
        QSettings(QSettings::UserScope, QStringLiteral("Quorvane"), QStringLiteral("Varnok"))
            .remove(QStringLiteral("Options"));
        settingsstore::SaveSetting(QStringLiteral("Options"), QStringLiteral("Lista_Puertos"), controller.slavePath());
    }
    ~PtyLink() { line.close(); }
    PtyLink(const PtyLink&) = delete;
    PtyLink& operator=(const PtyLink&) = delete;

protected:
    class NoPorts final : public PortEnumerator {
    public:
        QStringList availablePorts() override { return {}; }
    };

    PtyClock clock;
    PtyController controller{clock};
    CountedLine line;
    NoPorts ports;
    CommView view;
    Commlink link{line, ports, clock, view};
    PortGuard<CommPort> linkGuard{&link};
};
