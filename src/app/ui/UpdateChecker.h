#pragma once
// Fetches the update list in the background; the window goes on meanwhile.
// The body is only read as text, limited in size and time.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

namespace vlx {

class UpdateChecker : public QObject {
    Q_OBJECT
public:
    explicit UpdateChecker(QObject* parent = nullptr);
    // Starts a request; a request still running is abandoned.
    void start(const QUrl& url);
    bool running() const { return !fReply.isNull(); }

    static constexpr qint64 kMaxBody = 1 << 20;
    static constexpr int kTimeoutMs = 20000;

signals:
    // A response arrived (its body); failures of the request are not signalled.
    void completed(const QByteArray& body);

private:
    QNetworkAccessManager* fManager;
    QPointer<QNetworkReply> fReply;
};

}  // namespace vlx
