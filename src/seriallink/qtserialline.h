/*
 * Keeps the name, the settings text and the last error beside the QSerialPort, so they can be read
 * whether or not the device is open. The buffer counts answer 0 on a closed port, and baud() is
 * worked out from the settings text on each call, so the two cannot disagree.
 */
#pragma once
// The serial-port component on a QSerialPort, and the system's port list from QSerialPortInfo.
#include <QSerialPort>

#include "seriallink/serialline.h"

class QtSerialLine final : public SerialLine {
public:
    QtSerialLine();
    ~QtSerialLine() override;

    void setPortName(const QString& name) override;
    QString portName() const override { return m_name; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return m_port.isOpen(); }
    LineError lastError() const override { return m_error; }
    bool setSettings(const QString& settings) override;
    QString settings() const override { return m_settings; }
    qint32 baud() const override { return serialline::baudOf(m_settings); }
    bool setDtr(bool on) override;
    bool setRts(bool on) override;
    bool setBreak(bool on) override;
    bool setNoHandshake() override;
    qint64 write(const QByteArray& bytes) override;
    qint64 bytesToWrite() const override { return m_port.isOpen() ? m_port.bytesToWrite() : 0; }
    qint64 bytesAvailable() override { return m_port.isOpen() ? m_port.bytesAvailable() : 0; }
    QByteArray read(qint64 max) override;
    QByteArray readAll() override;
    void moveToThread(QThread* thread) override { m_port.moveToThread(thread); }
    bool waitForInput(int ms) override;
    bool waitForOutput(int ms) override;

private:
    bool applySettings();
    bool fail(LineError error);

    QSerialPort m_port;
    // May differ from the name m_port holds while the port is open.
    QString m_name;
    // Starts as "9600,n,8,1", so open() has settings to apply before any are given.
    QString m_settings = serialline::settingsFor(9600);
    // Stays until the next open() clears it or another failure replaces it.
    LineError m_error = LineError::None;
};

class SystemPortEnumerator final : public PortEnumerator {
public:
    // The ports QSerialPortInfo lists, sorted by name.
    QStringList availablePorts() override;
};
