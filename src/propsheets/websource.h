#pragma once
// Where the example applications come from: the maker's web server, whose address is the setting
// "Servidor_Ejemplos" of the group "Options". Every transfer is one HTTP GET of a file under the server's
// "/kvde/" folder, the file's name sent as one path segment; it waits for the whole answer while window events
// go on, and gives up after a time-out or when the answer passes a size cap.
#include <QByteArray>
#include <QString>

#include <memory>

class QNetworkAccessManager;

namespace sheet {

struct WebAnswer {
    enum class Status { Ok, Failed, TimedOut, TooLarge };
    Status status = Status::Failed;
    QByteArray body;  // the whole answer when Ok
};

class WebSource {
public:
    virtual ~WebSource() = default;
    // Fetches "/kvde/" and the file name from the server.
    virtual WebAnswer fetch(const QString& fileName) = 0;
    // The web site's name as the help texts show it.
    virtual QString siteName() const = 0;
};

class HttpWebSource final : public WebSource {
public:
    static constexpr int kDefaultTimeoutMs = 20000;
    static constexpr qint64 kDefaultMaxBytes = 8 * 1024 * 1024;
    static const QString& defaultServer();

    explicit HttpWebSource(int timeoutMs = kDefaultTimeoutMs, qint64 maxBytes = kDefaultMaxBytes);
    ~HttpWebSource() override;

    WebAnswer fetch(const QString& fileName) override;
    QString siteName() const override;
    // The server's address ("http://host:port"), from the settings.
    static QString server();

private:
    int m_timeoutMs;
    qint64 m_maxBytes;
    std::unique_ptr<QNetworkAccessManager> m_network;
};

}  // namespace sheet
