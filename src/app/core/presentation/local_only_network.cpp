#include "core/presentation/local_only_network.h"

#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQmlEngine>

namespace mirvale {

namespace {

// Answers every request with an error of its own, sending nothing.
class RefusingNetworkAccessManager final : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *data) override
    {
        Q_UNUSED(request);
        // A URL of no scheme fails at once, inside this process.
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("refused:"))), data);
    }
};

} // namespace

QNetworkAccessManager *LocalOnlyNetwork::create(QObject *parent) { return new RefusingNetworkAccessManager(parent); }

void LocalOnlyNetwork::install(QQmlEngine &engine)
{
    static LocalOnlyNetwork factory; // the engine keeps a pointer and never owns it
    engine.setNetworkAccessManagerFactory(&factory);
}

} // namespace mirvale
