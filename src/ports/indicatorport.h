#pragma once
// The modified and needs-compile indicators and the status line of the main window, as logic code sees them.
// Words: "SAVE" (mark), "RESET" (clear and re-enable; the modified indicator also empties the undo ring),
// "DISABLE", "ENABLE"; any other word ("CLEAR") shows clean. Flags answer -1 (true) or 0.
#include <QString>

#include <functional>

#include "ports/port.h"

class IndicatorPort {
public:
    virtual ~IndicatorPort() = default;
    virtual void Marcamodificado(const QString& word, int undo) = 0;
    virtual int Estamodificado() = 0;
    virtual void Marcacompilar(const QString& word) = 0;
    virtual int Requierecompilar() = 0;
    virtual void Muestraprogreso(const QString& text, const QString& mode, const QString& owner) = 0;
    // Writes the status line directly; colours are numbers written blue, green, red (&H104000).
    virtual void Muestraestado(const QString& text, int foreColor, int backColor, bool bold) = 0;
    // Writes the tracking box (hover and position texts of the task editor); ignored where there is none.
    virtual void Muestraseguimiento(const QString& text) {}
    // Takes back the message of an owner ("MSG"): when it is still the status line's last message the line is
    // blanked, and the owner's next message shows even when it is the same text.
    virtual void clearMessage(const QString& owner) {}
    // Takes back a progress word: when the status line still shows text as its last progress step, it is blanked.
    virtual void takeBackProgress(const QString& text) {}

    // Without the main window the indicators are not kept: nothing is marked and nothing is modified.
    static IndicatorPort& nullImpl();
};

inline IndicatorPort& indicators() { return Port<IndicatorPort>::get(); }

// The gate of a command that would close or replace the application (LongWork::gate): true when the command may not
// run now, with the work's word or the held word on the status line. The held word belongs to the waits: it is taken
// back once they have all returned, when the held command runs or another one runs at once in its place.
bool gateRefuses(std::function<void()> retry);

// The check of a command that would start work of its own on the port (a reading, an exchange with a device, a write),
// which a long work holds (a download) or may come to hold (a build before its download): true while a long work runs
// (LongWork::running), with the work's word on the status line.
bool workRefuses();

// Indicators that pass every call on to others; a relay that changes some calls overrides them.
class IndicatorRelay : public IndicatorPort {
public:
    explicit IndicatorRelay(IndicatorPort& real) : m_real(real) {}
    IndicatorRelay(const IndicatorRelay&) = delete;
    IndicatorRelay& operator=(const IndicatorRelay&) = delete;

    void Marcamodificado(const QString& word, int undo) override { m_real.Marcamodificado(word, undo); }
    int Estamodificado() override { return m_real.Estamodificado(); }
    void Marcacompilar(const QString& word) override { m_real.Marcacompilar(word); }
    int Requierecompilar() override { return m_real.Requierecompilar(); }
    void Muestraprogreso(const QString& text, const QString& mode, const QString& owner) override {
        m_real.Muestraprogreso(text, mode, owner);
    }
    void Muestraestado(const QString& text, int foreColor, int backColor, bool bold) override {
        m_real.Muestraestado(text, foreColor, backColor, bold);
    }
    void Muestraseguimiento(const QString& text) override { m_real.Muestraseguimiento(text); }
    void clearMessage(const QString& owner) override { m_real.clearMessage(owner); }
    void takeBackProgress(const QString& text) override { m_real.takeBackProgress(text); }

protected:
    IndicatorPort& m_real;
};

// Indicators that pass every call on to others but the modified and needs-compile marks ("SAVE"), which they
// hold: passOn gives the held marks to the others.
class HeldMarks final : public IndicatorRelay {
public:
    using IndicatorRelay::IndicatorRelay;

    void Marcamodificado(const QString& word, int undo) override;
    void Marcacompilar(const QString& word) override;
    void passOn();

private:
    bool m_modified = false;
    bool m_compile = false;
};

// While it lives, the indicators take every call but the modified and needs-compile marks: what is written
// meanwhile (a simulated input's value) is no edit of the application.
class WithoutEditMarks final {
public:
    WithoutEditMarks() : m_held(indicators()), m_guard(&m_held) {}

private:
    HeldMarks m_held;
    PortGuard<IndicatorPort> m_guard;
};
