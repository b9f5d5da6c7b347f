#pragma once

#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
#include "support/quick_frame.h"

#include "core/platform/audio_player.h"
#include "core/presentation/appearance.h"
#include "core/services/database_service.h"
#include "core/services/storage_service.h"

#include <QFile>

#include <sqlite3.h>

// The whole frame over the generated content database (a copy in the frame's own documents folder)
// with the real repositories. Only the window manager, the audio output and the recitation cache are
// fakes. A test may hand in extra components by type name (the note form, for one).
class ReadingFrame : public QuickFrame
{
public:
    explicit ReadingFrame(QSize size = {1024, 768}, Components components = {})
        : QuickFrame(Home::Own)
    {
        const QString docs = home() + QStringLiteral("/Documents");
        QDir().mkpath(docs);
        const QString shipped = qEnvironmentVariable("MIRVALE_DATA_DIR") + QStringLiteral("/assets/databases/main.db");
        if (!QFile::copy(shipped, docs + QStringLiteral("/main.db")))
            qWarning() << "could not copy the content database from" << shipped;
        QFile::setPermissions(docs + QStringLiteral("/main.db"), QFile::ReadOwner | QFile::WriteOwner);
        const auto player = audio;
        const QString settings = home() + QStringLiteral("/settings.json");
        start(
            {
                override(mirvale::audioPlayerServiceProvider, [player](mirvale::Container &) { return player; }),
                override(mirvale::recitationCacheProvider,
                         [](mirvale::Container &) { return std::make_shared<FakeRecitationCache>(); }),
                override(mirvale::databaseServiceProvider,
                         [docs](mirvale::Container &c) { return std::make_shared<mirvale::DatabaseService>(c, docs); }),
                override(
                    mirvale::storageServiceProvider,
                    [settings](mirvale::Container &) { return std::make_shared<mirvale::StorageService>(settings); }),
            },
            with(std::move(components)), size,
            [this] { await(container->read(mirvale::storageServiceProvider).initialize()); });
    }

    // The places a shortcut for the range in view is tried in, as a `_data()` table: a range page, a
    // chapter scrolled past its introduction, a chapter at its start (the introduction a third of the
    // way down: the first card below it is the one in view).
    static void placesOfTheRangeInView()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("argument");
        QTest::addColumn<bool>("pastIntroduction");
        QTest::newRow("range page") << "/range" << 3 << true;
        QTest::newRow("chapter") << "/chapter" << 2 << true;
        QTest::newRow("chapter at its start") << "/chapter" << 2 << false;
    }

    // In the active window, a route opened as the only page with `control` shown on it: the page, or
    // nothing where it did not come.
    QQuickItem *openWith(const QString &route, const QVariant &argument, const QString &control)
    {
        QQuickItem *shown = waitUntilActive() ? open(route, argument) : nullptr;
        return shown && QTest::qWaitFor([&] { return find(control, shown) != nullptr; }, 5000) ? shown : nullptr;
    }

    // Runs SQL on the content file through a connection of its own, as another program would.
    [[nodiscard]] bool execOnContent(const char *sql) const
    {
        const QByteArray path = (home() + QStringLiteral("/Documents/main.db")).toUtf8();
        sqlite3 *db = nullptr;
        const bool done = sqlite3_open(path.constData(), &db) == SQLITE_OK
            && sqlite3_busy_timeout(db, 5000) == SQLITE_OK
            && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close(db);
        return done;
    }

    std::shared_ptr<FakeAudioPlayer> audio = std::make_shared<FakeAudioPlayer>();
};
