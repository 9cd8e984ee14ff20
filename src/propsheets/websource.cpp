/*
 * Downloads a file into memory as a blocking call on top of Qt's asynchronous network classes.
 * fetch builds the URL from the current setting, starts the request, waits on a local flag that
 * the reply's finished signal sets, then turns the reply's state into a WebAnswer.
 */
#include "propsheets/websource.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include "platform/settingsstore.h"
#include "platform/wait.h"
#include "store/modulegral.h"

namespace sheet {

const QString& HttpWebSource::defaultServer() {
    static const QString server = QStringLiteral("http://www.quorvane.com");
    return server;
}

HttpWebSource::HttpWebSource(int timeoutMs, qint64 maxBytes)
    : m_timeoutMs(timeoutMs), m_maxBytes(maxBytes), m_network(std::make_unique<QNetworkAccessManager>()) {}

HttpWebSource::~HttpWebSource() = default;

QString HttpWebSource::server() {
    // Trailing slashes go because fetch appends a path that starts with one; a setting of slashes
    // alone becomes empty and fails fetch's scheme check.
    QString address =
        settingsstore::GetSetting(QStringLiteral("Options"), QStringLiteral("Servidor_Ejemplos"), defaultServer())
            .trimmed();
    while (address.endsWith(QLatin1Char('/'))) address.chop(1);
    return address;
}

QString HttpWebSource::siteName() const {
    // An address without a scheme parses as a path and has no host, so its text is shown as it
    // stands.
    const QString host = QUrl(server()).host();
    return host.isEmpty() ? server() : host;
}

WebAnswer HttpWebSource::fetch(const QString& fileName) {
    WebAnswer answer;
    // Encoding turns "a/b" into "a%2Fb", so a slash in the name adds no folder level.
    const QUrl url(server() + QStringLiteral("/kvde/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)),
                   QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))) {
        Modulegral::Reportefallas(QStringLiteral("Formprop: Func:fetch - 5 - ") + server());
        return answer;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeoutMs);
    QNetworkReply* reply = m_network->get(request);
    bool finished = false;
    bool tooLarge = false;
    QObject::connect(reply, &QNetworkReply::finished, reply, [&finished] { finished = true; });
    // The total is -1 while the length is unknown, so the bytes received are checked too.
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&, reply](qint64 received, qint64 total) {
        if (received > m_maxBytes || total > m_maxBytes) {
            tooLarge = true;
            reply->abort();
        }
    });
    // The whole transfer has the time-out, also one that trickles in.
    const bool inTime = wait::until([&finished] { return finished; }, m_timeoutMs);
    if (!finished) reply->abort();
    // Tested first, since abort() leaves OperationCanceledError, which would otherwise count as a
    // time-out.
    if (tooLarge) {
        answer.status = WebAnswer::Status::TooLarge;
    } else if (!inTime || reply->error() == QNetworkReply::TimeoutError ||
               reply->error() == QNetworkReply::OperationCanceledError) {
        answer.status = WebAnswer::Status::TimedOut;
    } else if (reply->error() == QNetworkReply::NoError) {
        answer.body = reply->readAll();
        answer.status = answer.body.size() > m_maxBytes ? WebAnswer::Status::TooLarge : WebAnswer::Status::Ok;
        if (answer.status != WebAnswer::Status::Ok) answer.body.clear();
    }
    // The handlers hold references to locals of this call, so they are cut off before the deferred
    // deletion.
    reply->disconnect();
    reply->deleteLater();
    return answer;
}

}  // namespace sheet
