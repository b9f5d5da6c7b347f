/*
 * Checks the notifier behind arabicSizeProvider: its starting step, its ordered table of factors,
 * the storing of a choice in a JSON settings file and the fallback for stored values it cannot
 * use. Tests that need state build a container over a settings.json in the home of their own
 * TestEnvironment, then read the notifier from it. Closing one container and opening another on
 * the same path stands in for a restart.
 */
#include "core/container/container.h"
#include "core/services/storage_service.h"
#include "features/settings/presentation/providers/arabic_size_provider.h"
#include "support/coro_test.h"
#include "support/settings_home.h"
#include "support/test_environment.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QtTest>

using namespace mirvale;

class ArabicSizeTest : public QObject
{
    Q_OBJECT

private slots:
    void firstStartIsTheMiddleStep()
    {
        TestEnvironment env;
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        ArabicSizeNotifier &size = c->read(arabicSizeProvider);
        QCOMPARE(size.step(), 2);
        QCOMPARE(size.factor(), 1.0);
        QCOMPARE(ArabicSizeNotifier::stepCount(), 5);
    }

    // Smaller to larger, the middle one unchanged.
    void stepsGrow()
    {
        // Starts at 1 so that i - 1 stays in range; the strict comparison also rejects two equal
        // neighbours.
        for (std::size_t i = 1; i < ArabicSizeNotifier::kFactors.size(); ++i)
            QVERIFY(ArabicSizeNotifier::kFactors[i] > ArabicSizeNotifier::kFactors[i - 1]);
        QCOMPARE(ArabicSizeNotifier::kFactors[ArabicSizeNotifier::kDefaultStep], 1.0);
    }

    void choiceIsStoredAndReadBack()
    {
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        {
            // The scope ends this container before the file is opened, so the checks below see
            // only what reached the disk.
            auto c = containerWithSettingsAt(path);
            ArabicSizeNotifier &size = c->read(arabicSizeProvider);
            QSignalSpy changed(&size, &ArabicSizeNotifier::stateChanged);
            await(size.setStep(4));
            QCOMPARE(size.factor(), 1.3);
            QCOMPARE(changed.size(), 1);
            // Choosing the current step again must not signal, so the count stays at 1.
            await(size.setStep(4));
            QCOMPARE(changed.size(), 1);
        }
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).object().value("app-arabic_size_step").toInteger(), 4);
        auto c = containerWithSettingsAt(path);
        QCOMPARE(c->read(arabicSizeProvider).step(), 4);
    }

    void damagedOrForeignValueIsTheMiddleStep_data()
    {
        QTest::addColumn<QByteArray>("json");
        // Valid steps are 0 to 4, so 5 is the first index past the end.
        QTest::newRow("too large") << QByteArray(R"({"app-arabic_size_step":5})");
        QTest::newRow("negative") << QByteArray(R"({"app-arabic_size_step":-1})");
        QTest::newRow("text") << QByteArray(R"({"app-arabic_size_step":"big"})");
        // 1.5 must be neither rounded nor truncated to a neighbouring step.
        QTest::newRow("fraction") << QByteArray(R"({"app-arabic_size_step":1.5})");
    }

    void damagedOrForeignValueIsTheMiddleStep()
    {
        QFETCH(QByteArray, json);
        TestEnvironment env;
        const QString path = env.home() + "/settings.json";
        {
            // Leaving the scope closes the file, which flushes the JSON before the container reads
            // it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(json);
        }
        auto c = containerWithSettingsAt(path);
        QCOMPARE(c->read(arabicSizeProvider).step(), 2);
    }

    void stepsOutsideTheScaleAreIgnored()
    {
        TestEnvironment env;
        auto c = containerWithSettingsAt(env.home() + "/settings.json");
        ArabicSizeNotifier &size = c->read(arabicSizeProvider);
        QSignalSpy changed(&size, &ArabicSizeNotifier::stateChanged);
        size.select(5);
        size.select(-1);
        await(size.setStep(9));
        QCOMPARE(changed.size(), 0);
        QCOMPARE(size.step(), 2);
    }
};

QTEST_GUILESS_MAIN(ArabicSizeTest)
#include "arabic_size_test.moc"
