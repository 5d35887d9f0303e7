#include "app/ui/UpdateChecker.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace vlx {

UpdateChecker::UpdateChecker(QObject* parent) : QObject(parent), fManager(new QNetworkAccessManager(this)) {}

void UpdateChecker::start(const QUrl& url)
{
    if (fReply) {
        fReply->disconnect(this);
        fReply->abort();
        fReply->deleteLater();
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(kTimeoutMs);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = fManager->get(request);
    fReply = reply;
    connect(reply, &QNetworkReply::downloadProgress, this, [reply](qint64 received, qint64) {
        if (received > kMaxBody)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        if (fReply == reply)
            fReply.clear();
        if (reply->error() != QNetworkReply::NoError)
            return;  // no connection, no server, time-out: nothing to say
        emit completed(reply->read(kMaxBody));
    });
}

}  // namespace vlx
