#pragma once

#include "../unit/navigation_fakes.h"
#include "support/quick_frame.h"

#include "core/presentation/appearance.h"
#include "core/services/asset_bundle.h"
#include "core/services/database_service.h"

#include <QFile>

// The whole frame with the drawer, the more menu and the search screen of the program, over the
// generated content database in the frame's own home. Platform services are fakes that record calls;
// the chapter and range screens and the settings sheet are small test pages that show what they were
// opened with.
class NavigationFrame : public QuickFrame
{
public:
    struct Options
    {
        QSize size{1024, 768};
        // Replaces the repository over the content database.
        std::shared_ptr<mirvale::RangeRepository> rangeRepository;
    };

    NavigationFrame()
        : NavigationFrame(Options{})
    {
    }

    explicit NavigationFrame(Options options)
        : QuickFrame(Home::Own)
    {
        const QString documents = home() + QStringLiteral("/Documents");
        QDir().mkpath(documents);
        QFile::copy(mirvale::AssetBundle::path(QStringLiteral("assets/databases/main.db")),
                    documents + QStringLiteral("/main.db"));
        const auto o = opener;
        const auto s = share;
        std::vector<mirvale::Override> overrides{
            override(mirvale::urlOpenerProvider, [o](mirvale::Container &) { return o; }),
            override(mirvale::shareFacilityProvider, [s](mirvale::Container &) { return s; }),
            override(mirvale::databaseServiceProvider,
                     [documents](mirvale::Container &c) {
                         return std::make_shared<mirvale::DatabaseService>(c, documents);
                     }),
        };
        if (options.rangeRepository) {
            const auto repo = options.rangeRepository;
            overrides.push_back(
                override(mirvale::rangeRepositoryProvider, [repo](mirvale::Container &) { return repo; }));
        }
        start(std::move(overrides),
              with({{QStringLiteral("ChapterScreen"), testFile(QStringLiteral("navigation_test_chapter_screen.qml"))},
                    {QStringLiteral("RangeNavigatorScreen"),
                     testFile(QStringLiteral("navigation_test_range_screen.qml"))},
                    {QStringLiteral("SettingsBottomSheet"),
                     testFile(QStringLiteral("navigation_test_settings_sheet.qml"))}}),
              options.size);
    }

    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeShareFacility> share = std::make_shared<FakeShareFacility>();
};
