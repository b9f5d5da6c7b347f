#pragma once

#include <QQmlNetworkAccessManagerFactory>

class QQmlEngine;

namespace mirvale {

// The QML engine's network: none. Content HTML may name remote images (<img src="http://…">), and
// what a reader opens must not reach the network; the backend and the recitation have clients of
// their own outside the engine.
class LocalOnlyNetwork final : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override;

    // Before the engine loads anything: the factory is read when the engine first needs a network.
    static void install(QQmlEngine &engine);
};

} // namespace mirvale
