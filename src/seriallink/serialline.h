#pragma once
// The serial-port component of the communications window: one port chosen by name, opened and closed, with
// its line settings, its control lines and its two buffers. Bytes are raw 8-bit in both directions. The
// window's thread uses it between window events; the link's own thread, which owns it while it runs an exchange with
// the controller, uses it with blocking waits. The program uses a QSerialPort behind it; tests use a recording fake.
#include <QByteArray>
#include <QString>
#include <QStringList>

class QThread;

// Why the last operation on the port failed.
enum class LineError {
    None,
    NotFound,  // no device of that name
    InUse,     // held by another program, or no permission to open it
    NotOpen,   // the port is closed
    Other,     // any other failure of the device
};

class SerialLine {
public:
    virtual ~SerialLine() = default;

    // A port name is the system's device name ("ttyUSB0") or a device path ("/dev/pts/3").
    virtual void setPortName(const QString& name) = 0;
    virtual QString portName() const = 0;
    // Opens the port with the settings it keeps; false with lastError() set when it cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual LineError lastError() const = 0;

    // Baud, parity, data bits and stop bits as "38400,n,8,1": taken at once when open, kept for the next
    // opening otherwise. False for a text it cannot take or a port that refuses it.
    virtual bool setSettings(const QString& settings) = 0;
    virtual QString settings() const = 0;
    // The baud of the settings.
    virtual qint32 baud() const = 0;
    // Control lines and the break state; false when the device refuses them (pseudo-terminals have no DTR,
    // RTS or BREAK).
    virtual bool setDtr(bool on) = 0;
    virtual bool setRts(bool on) = 0;
    virtual bool setBreak(bool on) = 0;
    // No hardware or software handshaking.
    virtual bool setNoHandshake() = 0;

    // Queues bytes for sending; -1 with the port closed.
    virtual qint64 write(const QByteArray& bytes) = 0;
    // Bytes queued and not yet sent.
    virtual qint64 bytesToWrite() const = 0;
    // Bytes received and not yet read.
    virtual qint64 bytesAvailable() = 0;
    // At most max received bytes, oldest first.
    virtual QByteArray read(qint64 max) = 0;
    virtual QByteArray readAll() = 0;

    // ---- Blocking use, from a thread that serves no window event ----
    // The thread that uses the port from now on, asked by the thread that uses it until then.
    virtual void moveToThread(QThread* thread) = 0;
    // Blocks until received bytes wait to be read or ms passed; true when some wait (those that came before count).
    // On a thread without window events this is how received bytes come in.
    virtual bool waitForInput(int ms) = 0;
    // Blocks until every queued byte has been handed to the device or ms passed; true when none is left.
    virtual bool waitForOutput(int ms) = 0;
};

// The serial ports the system knows of, by name.
class PortEnumerator {
public:
    virtual ~PortEnumerator() = default;
    virtual QStringList availablePorts() = 0;
};

namespace serialline {

// The baud of a settings text ("9600,n,8,1" -> 9600); 0 when the text does not begin with a number.
qint32 baudOf(const QString& settings);
// "baud,n,8,1".
QString settingsFor(qint32 baud);
// What failed with the port, as the window says it: another program holds it, it is not found, or it failed.
QString failureText(const SerialLine& line);
// The line's baud for timing its bytes: 9600 while it has none.
qint32 timingBaud(const SerialLine& line);
// How long the output may take to drain: twice the wire time of what is left to send, and a second, so that a port
// that stopped sending never hangs the program.
int drainLimitMs(const SerialLine& line);

}  // namespace serialline
