#pragma once

#include "core/container/container.h"
#include "core/services/storage_service.h"
#include "support/coro_test.h"

#include <QFile>
#include <QtTest>

#include <memory>

// A container whose settings store is the file at settingsPath, already opened, as a start of the
// program with that file would have it.
inline std::unique_ptr<mirvale::Container> containerWithSettingsAt(const QString &settingsPath)
{
    using namespace mirvale;
    auto c =
        std::make_unique<Container>(std::vector<Override>{override(storageServiceProvider, [settingsPath](Container &) {
            return std::make_shared<StorageService>(settingsPath);
        })});
    await(c->read(storageServiceProvider).initialize());
    return c;
}

// A settings file as an earlier run (or a hand) left it.
inline void writeSettings(const QString &path, const QByteArray &json)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(json), json.size());
}
