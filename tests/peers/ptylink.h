#pragma once
// The serial link of the program on a real port: QSerialPort on a pseudo-terminal whose other end is the emulated
// controller, installed as the program's link. The settings list the pseudo-terminal as the only candidate port
// (the system's list never names it); the test starts the link ("INICIO") once its own settings are written.
#include <QSettings>

#include "common/fakes.h"
#include "peers/ptycontroller.h"
#include "platform/settingsstore.h"
#include "ports/commport.h"
#include "seriallink/commlink.h"
#include "seriallink/commview.h"
#include "seriallink/linkclock.h"
#include "seriallink/qtserialline.h"

// The program's clock with the link's time-outs stretched by a factor: the delay timer the link's receives wait on
// and the time its limits are measured in run slower, while its plain delays keep their length.
class StretchedLinkClock final : public LinkClock {
public:
    explicit StretchedLinkClock(int factor) : m_factor(factor) {}
    qint64 nowMs() override { return m_clock.nowMs() / m_factor; }
    void processEvents() override { m_clock.processEvents(); }
    void waitForEvents() override { m_clock.waitForEvents(); }
    void delay(int ms) override { m_clock.delay(ms); }
    void startDelayTimer(int ms) override { m_clock.startDelayTimer(ms * m_factor); }
    void stopDelayTimer() override { m_clock.stopDelayTimer(); }
    bool delayTimerActive() const override { return m_clock.delayTimerActive(); }
    std::unique_ptr<LinkTimer> makeTimer(std::function<void()> tick) override {
        return m_clock.makeTimer(std::move(tick));
    }

private:
    QtLinkClock m_clock;
    const int m_factor;
};

class PtyLink {
public:
    // The time-outs of the link and of the controller are stretched by the factor (1: as in the program and on the
    // wall). A test that does heavy work at every pass of the event loop, which serves the controller too, gives
    // both ends their time.
    explicit PtyLink(int stretch = 1) : clock(stretch) {
        controller.setTimeScale(stretch);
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

    PtyController controller;
    QtSerialLine line;
    StretchedLinkClock clock;
    NoPorts ports;
    CommView view;
    Commlink link{line, ports, clock, view};
    PortGuard<CommPort> linkGuard{&link};
};
