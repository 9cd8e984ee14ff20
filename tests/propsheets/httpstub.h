#pragma once
// A small HTTP server on a free loopback port, served by the test's own event loop: each GET is answered from
// a table by its decoded path (404 with an error page for any other path), or not at all for a silent path.
#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

namespace sheettest {

class HttpStub {
public:
    struct Reply {
        int status = 200;
        QByteArray body;
        bool silent = false;  // accepts the request and never answers
    };

    HttpStub() {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                socket->setParent(&m_server);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { serve(socket); });
            }
        });
    }

    bool listening() const { return m_server.isListening(); }
    QString address() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QMap<QString, Reply> replies;  // by decoded path
    QStringList requests;          // the paths as sent

private:
    void serve(QTcpSocket* socket) {
        QByteArray& pending = m_pending[socket];
        pending += socket->readAll();
        if (!pending.contains("\r\n\r\n")) return;
        const QByteArray path = pending.split(' ').value(1);
        pending.clear();
        requests << QString::fromLatin1(path);
        const QString decoded = QUrl::fromPercentEncoding(path);
        Reply reply{404, QByteArrayLiteral("<html><body>No encontrado</body></html>"), false};
        if (replies.contains(decoded)) reply = replies.value(decoded);
        if (reply.silent) return;
        const QByteArray head =
            "HTTP/1.1 " + QByteArray::number(reply.status) + (reply.status == 200 ? " OK" : " Not Found") +
            "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(reply.body.size()) +
            "\r\nConnection: close\r\n\r\n";
        socket->write(head + reply.body);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QMap<QTcpSocket*, QByteArray> m_pending;
};

}  // namespace sheettest
