#pragma once

#include <QString>
#include <QStringList>

struct sqlite3;

// A small SQLite content file built by a test: the six content tables, then whatever rows the test
// inserts with exec().
class FixtureDatabase
{
public:
    // withTables false: an empty SQLite file. userVersion is written into the header.
    explicit FixtureDatabase(const QString &path, bool withTables = true, int userVersion = 1);
    ~FixtureDatabase();
    FixtureDatabase(const FixtureDatabase &) = delete;
    FixtureDatabase &operator=(const FixtureDatabase &) = delete;

    void exec(const QString &sql);
    // The least a reader needs: a "zh" language named `label`, one chapter and its first verse.
    void addMinimalContent(const QString &label);
    // Every chapter as the reader reads it: a "zh" language named `label`, and for each of the 114
    // chapters an introduction, one range with its "zh" commentary and one verse in it.
    void addEveryChapter(const QString &label);
    void close();
    [[nodiscard]] QString path() const { return m_path; }

    static constexpr const char *kTime = "2024-01-02 03:04:05";

private:
    QString m_path;
    sqlite3 *m_db = nullptr;
};
