#pragma once

#include "local_backend.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

// A private home with the local backend, and the program started in it as often as a journey needs.
struct Journey
{
    TestEnvironment home;
    LocalBackend backend;

    explicit Journey(QByteArray mp3 = {})
        : backend(std::move(mp3))
    {
    }

    [[nodiscard]] ProgramSession::Options options(bool timing = false) const
    {
        return {backend.apiUrl(), backend.recitationUrl(), {}, timing};
    }

    [[nodiscard]] QString mainDb() const { return home.home() + QStringLiteral("/Documents/main.db"); }

    // The program's settings file, wherever its configuration folder is.
    [[nodiscard]] QString settingsFile() const
    {
        QDirIterator it(home.home() + QStringLiteral("/config"), {QStringLiteral("settings.json")}, QDir::Files,
                        QDirIterator::Subdirectories);
        return it.hasNext() ? it.next() : QString();
    }

    [[nodiscard]] QJsonObject settings() const
    {
        QFile file(settingsFile());
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
};

// Starts the program and waits for the first card of the chapter it opens on.
inline void startAndRead(ProgramSession &program, int timeoutMs = 30000)
{
    QString why;
    QVERIFY2(program.start(&why), qPrintable(why));
    QVERIFY2(program.waitForItem(QStringLiteral("rangeDetails"), timeoutMs), program.log().constData());
}

// Starts the program and waits for chapter 1's first card, the page every start opens on.
inline void startOnChapterOne(ProgramSession &program)
{
    startAndRead(program);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt(), 1);
}

// Closes the program as a reader would and checks that it ended without an error.
inline void closeCleanly(ProgramSession &program)
{
    const std::optional<int> code = program.close();
    QVERIFY2(code.has_value(), program.log().constData());
    QCOMPARE(*code, 0);
}

// The shown text of an item, with its markup taken out.
inline QString plainText(const QJsonValue &value)
{
    QString text = value.toString();
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text;
}

// Chapter 2 from the drawer, with its first card: a chapter of many ranges.
inline bool openChapterTwo(ProgramSession &program)
{
    return program.waitForItem(QStringLiteral("chapterRow2")) && program.click(QStringLiteral("chapterRow2"))
        && program.waitUntil([&] {
               return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 2
                   && program.has(QStringLiteral("rangeDetails"));
           });
}

// The first range below the top of the chapter list, opened on its own page by its subject button:
// its subject once the page shows it, or nothing where it did not open.
inline QString openRangeBySubject(ProgramSession &program)
{
    const auto shownSubject = [&] {
        return plainText(program.property(QStringLiteral("subjectText"), QStringLiteral("text")));
    };
    if (!program.reveal(QStringLiteral("chapterList"), QStringLiteral("subjectButton"), 1))
        return {};
    const QString subject = shownSubject();
    const bool opened = program.click(QStringLiteral("subjectButton"))
        && program.waitForItem(QStringLiteral("rangeScreen"))
        && program.waitUntil([&] { return shownSubject() == subject; });
    return opened ? subject : QString();
}

// A start that takes the update on offer, closed once the stored version is `version`.
inline bool tookTheUpdate(Journey &journey, qint64 version, const ProgramSession::Options &options)
{
    ProgramSession program(options);
    startOnChapterOne(program);
    const bool taken = !QTest::currentTestFailed() && ProgramSession::waitUntil([&] {
        return journey.settings().value("app-mainDBVersion").toInteger() == version;
    });
    closeCleanly(program);
    return taken && !QTest::currentTestFailed();
}

inline bool tookTheUpdate(Journey &journey, qint64 version)
{
    return tookTheUpdate(journey, version, journey.options());
}

// The study list from the more menu, with its rows in.
inline bool openStudyList(ProgramSession &program)
{
    if (!program.click(QStringLiteral("moreMenuButton")) || !program.waitForItem(QStringLiteral("moreMenuEntry11")))
        return false;
    program.settledItem(QStringLiteral("moreMenuEntry11"));
    return program.click(QStringLiteral("moreMenuEntry11")) && program.waitForItem(QStringLiteral("studyRow"));
}

// The note editor of the first card below the top of the chapter list, opened by its button and
// taking the keys.
inline bool openNoteEditor(ProgramSession &program)
{
    return program.reveal(QStringLiteral("chapterList"), QStringLiteral("noteButton"), 1) && program.waitUntil([&] {
        return !program.property(QStringLiteral("chapterList"), QStringLiteral("moving")).toBool();
    }) && program.click(QStringLiteral("noteButton"))
        && program.waitForItem(QStringLiteral("noteEditor"), 5000) && program.waitUntil([&] {
               return program.property(QStringLiteral("noteEditor"), QStringLiteral("activeFocus")).toBool();
           });
}

// A copy of the shipped database changed by `sql`, as the backend would offer it.
inline QByteArray updatedDatabase(const QString &folder, const QByteArray &sql)
{
    const QString path = folder + QStringLiteral("/changed.db");
    QFile::remove(path);
    if (!QFile::copy(qEnvironmentVariable("MIRVALE_DATA_DIR") + QStringLiteral("/assets/databases/main.db"), path))
        return {};
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.toUtf8().constData(), &db) != SQLITE_OK)
        return {};
    const bool changed = sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    QFile file(path);
    return changed && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A copy of the shipped database whose first range of chapter 1 has a new subject.
inline QByteArray changedDatabase(const QString &folder, const QString &subject)
{
    return updatedDatabase(folder,
                           "UPDATE language_range SET ayas_subject = '" + subject.toUtf8()
                               + "' WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 1)");
}

// A copy of the shipped database with a second commentary row per range, in English, whose subject
// is `subject` and whose texts are the Chinese ones.
inline QByteArray bilingualDatabase(const QString &folder, const QString &subject)
{
    return updatedDatabase(folder,
                           "INSERT INTO languages VALUES ((SELECT MAX(id) + 1 FROM languages), 'English', 'en', "
                           "'2024-01-02 03:04:05', '2024-01-02 03:04:05');"
                           "INSERT INTO language_range SELECT id + (SELECT MAX(id) FROM language_range), "
                           "(SELECT id FROM languages WHERE iso_code = 'en'), range_id, '"
                               + subject.toUtf8()
                               + "', ayas_translation, total_ayas_meaning, ayas_explaination, created_at, updated_at "
                                 "FROM language_range;");
}
