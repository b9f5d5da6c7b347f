#pragma once

#include "core/services/recitation_cache.h"

#include <QHash>
#include <QStringList>

// Hands the remote address on as the one to play, or raises the failure set for its file name.
class FakeRecitationCache : public mirvale::RecitationCache
{
public:
    QHash<QString, mirvale::RecitationFetchError::Kind> failures;
    QStringList fetched;

    FakeRecitationCache()
        : mirvale::RecitationCache(QStringLiteral("/nonexistent-recitation-cache"))
    {
    }

    QCoro::Task<QUrl> localCopy(QUrl remote) override
    {
        fetched << remote.fileName();
        const auto failure = failures.constFind(remote.fileName());
        if (failure != failures.constEnd())
            throw mirvale::RecitationFetchError(*failure, QStringLiteral("failed"));
        co_return remote;
    }
    void forget(const QUrl &) override {}
    [[nodiscard]] bool contains(const QUrl &) const override { return false; }
};
