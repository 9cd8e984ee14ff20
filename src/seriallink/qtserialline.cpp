/*
 * Runs a serial port through QSerialPort while keeping the port's name and settings itself, so
 * both can be given with the port closed. open() hands over the name, opens the device and then
 * applies the settings; setSettings() checks a text before keeping it and applies it at once on an
 * open port. Failures to open, to take settings or to write to a closed port are recorded for
 * lastError(), while the control-line calls just answer false. The two wait methods serve callers
 * that block instead of running window events.
 */
#include "seriallink/qtserialline.h"

#include <QElapsedTimer>
#include <QSerialPortInfo>

#include <algorithm>

#include "platform/basictext.h"

namespace {

LineError errorOf(QSerialPort::SerialPortError error) {
    switch (error) {
    case QSerialPort::NoError: return LineError::None;
    case QSerialPort::DeviceNotFoundError: return LineError::NotFound;
    case QSerialPort::PermissionError: return LineError::InUse;
    case QSerialPort::NotOpenError: return LineError::NotOpen;
    default: return LineError::Other;
    }
}

}  // namespace

QtSerialLine::QtSerialLine() = default;
QtSerialLine::~QtSerialLine() { close(); }

void QtSerialLine::setPortName(const QString& name) {
    m_name = name;
    // An open port keeps its device; the new name takes effect at the next open(), though
    // portName() reports it at once.
    if (!m_port.isOpen()) m_port.setPortName(name);
}

bool QtSerialLine::open() {
    m_error = LineError::None;
    if (m_port.isOpen()) return true;
    if (m_name.isEmpty()) return fail(LineError::NotFound);
    m_port.setPortName(m_name);
    if (!m_port.open(QIODevice::ReadWrite)) return fail(errorOf(m_port.error()));
    if (!applySettings()) {
        // Closed again so that a failed open() does not leave the device held.
        m_port.close();
        return fail(LineError::Other);
    }
    return true;
}

void QtSerialLine::close() {
    if (m_port.isOpen()) m_port.close();
}

bool QtSerialLine::setSettings(const QString& settings) {
    const QStringList parts = txt::Split(settings, QStringLiteral(","));
    // A text refused here leaves the kept settings as they were; one the device refuses later is
    // already kept.
    if (parts.size() < 4 || serialline::baudOf(settings) <= 0) return fail(LineError::Other);
    m_settings = settings;
    return !m_port.isOpen() || applySettings();
}

bool QtSerialLine::applySettings() {
    const QStringList parts = txt::Split(m_settings, QStringLiteral(","));
    const QString parity = txt::UCase(txt::Trim(parts.value(1)));
    const int dataBits = txt::ValInt(parts.value(2));
    const double stopBits = txt::Val(parts.value(3));
    bool ok = m_port.setBaudRate(serialline::baudOf(m_settings));
    // The setter stands before "&& ok" so that it runs even when an earlier one failed.
    ok = m_port.setParity(parity == QLatin1String("E")   ? QSerialPort::EvenParity
                          : parity == QLatin1String("O") ? QSerialPort::OddParity
                                                         : QSerialPort::NoParity) &&
         ok;
    ok = m_port.setDataBits(dataBits >= 5 && dataBits <= 8 ? QSerialPort::DataBits(dataBits) : QSerialPort::Data8) &&
         ok;
    // Only one or two stop bits are set: "1.5" gives one.
    ok = m_port.setStopBits(stopBits >= 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    if (!ok) m_error = LineError::Other;
    return ok;
}

bool QtSerialLine::setDtr(bool on) { return m_port.isOpen() && m_port.setDataTerminalReady(on); }
bool QtSerialLine::setRts(bool on) { return m_port.isOpen() && m_port.setRequestToSend(on); }
bool QtSerialLine::setBreak(bool on) { return m_port.isOpen() && m_port.setBreakEnabled(on); }
bool QtSerialLine::setNoHandshake() { return m_port.isOpen() && m_port.setFlowControl(QSerialPort::NoFlowControl); }

qint64 QtSerialLine::write(const QByteArray& bytes) {
    if (!m_port.isOpen()) {
        fail(LineError::NotOpen);
        return -1;
    }
    return m_port.write(bytes);
}

QByteArray QtSerialLine::read(qint64 max) { return m_port.isOpen() ? m_port.read(max) : QByteArray(); }
QByteArray QtSerialLine::readAll() { return m_port.isOpen() ? m_port.readAll() : QByteArray(); }

bool QtSerialLine::waitForInput(int ms) {
    if (!m_port.isOpen()) return false;
    // Without window events the port reads from the device only inside its waits: what the device holds comes first.
    while (m_port.waitForReadyRead(0)) {
    }
    if (m_port.bytesAvailable() == 0 && ms > 0) m_port.waitForReadyRead(ms);
    return m_port.bytesAvailable() > 0;
}

bool QtSerialLine::waitForOutput(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (m_port.isOpen() && m_port.bytesToWrite() > 0) {
        // The limit covers the whole loop, not each wait: with ms = 100 and 30 ms gone, the next
        // wait gets 70.
        const qint64 left = ms - waited.elapsed();
        if (left <= 0 || !m_port.waitForBytesWritten(int(left))) break;
    }
    // A closed port has nothing queued, so it counts as drained.
    return bytesToWrite() == 0;
}

// Answers false so that callers can record the error and return in one statement.
bool QtSerialLine::fail(LineError error) {
    m_error = error;
    return false;
}

QStringList SystemPortEnumerator::availablePorts() {
    QStringList names;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) names << info.portName();
    std::sort(names.begin(), names.end());
    return names;
}
