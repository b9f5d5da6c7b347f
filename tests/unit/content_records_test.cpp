// Records of the content store: date-time reading, row mapping driven by the table descriptors,
// value equality, hash, text and JSON forms. Runs with TZ=CST-8 so local time is UTC+8.
#include "core/services/database_tables.h"
#include "features/enterpretations/data/entities/chapter_introduction_entity.h"
#include "features/enterpretations/data/entities/language_entity.h"
#include "features/enterpretations/data/entities/verse_entity.h"
#include "features/enterpretations/data/models/range.h"
#include "support/coro_test.h"

#include <QJsonObject>
#include <QSet>
#include <QtTest>

#include <functional>

using namespace mirvale;

namespace {
// The same instant as the date-time texts in chapterRow, so a mapped row and a record built from
// fields can be compared directly. It is given in UTC, which is why it prints with a trailing Z.
const QDateTime kInstant = QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);

// The shared sample for printing, JSON and equality. The absent meaning and the updatedAt 60
// seconds after createdAt are relied on: the tests expect a null, a printed 03:05:05 and a
// difference of 60000 ms.
RangeTranslationEntity::Fields translationFields()
{
    return {.id = 7,
            .languageId = 1,
            .rangeId = 3,
            .subject = QStringLiteral("第2章「黄牛」第1至7节"),
            .translation = QStringLiteral("<p>（1）艾列弗</p>"),
            .meaning = std::nullopt,
            .explanation = QStringLiteral("说明"),
            .createdAt = kInstant,
            .updatedAt = kInstant.addSecs(60)};
}

RangeEntity::Fields rangeFields()
{
    return {.id = 3,
            .chapterNumber = 2,
            .fromVerseNumber = 1,
            .toVerseNumber = 7,
            .createdAt = kInstant,
            .updatedAt = kInstant};
}

// Has to agree value for value with chapterRow, since the mapping tests compare the record built
// from each.
ChapterEntity::Fields chapterFields()
{
    return {.id = 2,
            .name = QStringLiteral("البقرة"),
            .decoratedName = QStringLiteral("البَقَرَة"),
            .versesCount = 286,
            .type = QStringLiteral("Medinan"),
            .start = 8,
            .rukus = 40,
            .createdAt = kInstant,
            .updatedAt = kInstant};
}

// A row as a joined read labels it: "suras.id", "suras.name", …
SqlRow labelled(const QString &prefix, const SqlRow &bare)
{
    // Only the prefixed keys go into the result, so a lookup by bare name finds nothing in it.
    SqlRow row;
    for (auto it = bare.cbegin(); it != bare.cend(); ++it)
        row.insert(prefix + QLatin1Char('.') + it.key(), it.value());
    return row;
}

// The row form of chapterFields. Column names differ from field names in places: ayas feeds
// versesCount and decorated_name feeds decoratedName. The two date-times use different spellings
// of one instant, so both formats pass through the row mapping.
SqlRow chapterRow()
{
    return {{"id", qint64(2)},
            {"name", QStringLiteral("البقرة")},
            {"decorated_name", QStringLiteral("البَقَرَة")},
            {"ayas", qint64(286)},
            {"type", QStringLiteral("Medinan")},
            {"start", qint64(8)},
            {"rukus", qint64(40)},
            {"created_at", QStringLiteral("2024-01-02 03:04:05")},
            {"updated_at", QStringLiteral("2024-01-02T03:04:05Z")}};
}
} // namespace

class ContentRecordsTest : public QObject
{
    Q_OBJECT
private slots:
    // Guards the time zone the later expectations depend on: 8 * 3600 is 28800 seconds east of
    // UTC. In a zone equal to UTC, a mix-up of local time and UTC would go unnoticed. When this
    // function fails, Qt Test does not run the tests after it.
    void initTestCase() { QCOMPARE(QDateTime(QDate(2024, 1, 1), QTime(0, 0)).offsetFromUtc(), 8 * 3600); }

    void readsStoredDateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("utc"); // ISO form of the expected instant
        QTest::addColumn<bool>("local");  // read with an offset, so converted to local time
        // Text without an offset is taken as UTC, not as local time; otherwise this row would come
        // out eight hours earlier.
        QTest::newRow("space, no offset") << "2024-01-02 03:04:05"
                                          << "2024-01-02T03:04:05.000Z" << false;
        QTest::newRow("T and Z") << "2024-01-02T03:04:05Z"
                                 << "2024-01-02T03:04:05.000Z" << false;
        QTest::newRow("T, fraction, Z") << "2024-01-02T03:04:05.000Z"
                                        << "2024-01-02T03:04:05.000Z" << false;
        QTest::newRow("no seconds") << "2024-01-02 03:04"
                                    << "2024-01-02T03:04:00.000Z" << false;
        // The digits past the millisecond are cut off: .123999 becomes 123 ms, where rounding
        // would give 124.
        QTest::newRow("fraction floored") << "2024-01-02 03:04:05.123999"
                                          << "2024-01-02T03:04:05.123Z" << false;
        // A short fraction is a decimal part, not a count of milliseconds: .5 means 500 ms, not 5.
        QTest::newRow("short fraction") << "2024-01-02 03:04:05.5"
                                        << "2024-01-02T03:04:05.500Z" << false;
        // A positive offset is subtracted to reach UTC, and here that crosses midnight: 03:04:05
        // less 8 hours is 19:04:05 on the day before.
        QTest::newRow("plus eight with colon") << "2024-01-02 03:04:05+08:00"
                                               << "2024-01-01T19:04:05.000Z" << true;
        QTest::newRow("plus eight, no colon") << "2024-01-02T03:04:05+0800"
                                              << "2024-01-01T19:04:05.000Z" << true;
        QTest::newRow("hours only, space") << "2024-01-02 03:04:05 +08"
                                           << "2024-01-01T19:04:05.000Z" << true;
        // A negative offset is added, minutes included: 03:04:05 plus 5:30 is 08:34:05.
        QTest::newRow("minus five thirty") << "2024-01-02 03:04:05-05:30"
                                           << "2024-01-02T08:34:05.000Z" << true;
        // A numeric zero offset names the same instant as Z but still counts as an offset, so the
        // value comes back in local time.
        QTest::newRow("zero offset") << "2024-01-02 03:04:05+00:00"
                                     << "2024-01-02T03:04:05.000Z" << true;
    }
    void readsStoredDateTimes()
    {
        QFETCH(QString, text);
        QFETCH(QString, utc);
        QFETCH(bool, local);
        const QDateTime value = parseStoredDateTime(text);
        // Converting to UTC makes the instants comparable but hides how the value was held, so the
        // next check looks at the time spec of the unconverted value.
        QCOMPARE(value.toUTC().toString(Qt::ISODateWithMs), utc);
        QCOMPARE(value.timeSpec(), local ? Qt::LocalTime : Qt::UTC);
    }

    void rejectsOtherDateTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("date only") << "2024-01-02";
        QTest::newRow("words") << "yesterday";
        QTest::newRow("month 13") << "2024-13-02 03:04:05";
        // 2024 is a leap year, so February has 29 days and the 30th must be refused rather than
        // carried over into March.
        QTest::newRow("february 30") << "2024-02-30 03:04:05";
        QTest::newRow("hour 25") << "2024-01-02 25:04:05";
        // Offset hours need two digits: +08 is accepted among the readable forms, +8 is not.
        QTest::newRow("one-digit offset") << "2024-01-02 03:04:05+8";
        // Offset minutes end at 59; 60 must not be carried into the hours.
        QTest::newRow("offset minutes 60") << "2024-01-02 03:04:05+08:60";
        QTest::newRow("trailing text") << "2024-01-02 03:04:05 UTC";
        QTest::newRow("slashes") << "2024/01/02 03:04:05";
    }
    void rejectsOtherDateTimes()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(RowMappingError, (void)parseStoredDateTime(text));
    }

    void mapsRowsByBareAndPrefixedLabels()
    {
        const ChapterEntity bare = ChapterEntity::fromRow(chapterRow());
        QCOMPARE(bare, ChapterEntity(chapterFields()));
        // With the prefix "suras" the reader looks for "suras.id", "suras.name" and so on, which
        // are the labels that labelled produces.
        const ChapterEntity joined = ChapterEntity::fromRow(labelled("suras", chapterRow()), "suras");
        QCOMPARE(joined, bare);
        // The bare labels are not consulted when a prefix is given.
        QVERIFY_THROWS_EXCEPTION(RowMappingError, (void)ChapterEntity::fromRow(chapterRow(), "suras"));
    }

    // Each row spoils one column of an otherwise good chapter row. The remove flag separates a
    // column that is not there from one that is there but holds NULL, because the two must be
    // reported with different messages.
    void rejectsUnreadableRows_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("remove");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("NULL text") << "name" << false << QVariant() << "NULL";
        QTest::newRow("missing text") << "name" << true << QVariant() << "missing";
        QTest::newRow("NULL integer") << "ayas" << false << QVariant() << "NULL";
        // A leading digit is not enough: the whole text has to be a number, so "4x" must not be
        // read as 4.
        QTest::newRow("non-numeric integer") << "rukus" << false << QVariant("4x") << "not an integer";
        // The variant holds a double, which is refused although 3.0 has no fractional part.
        QTest::newRow("real in integer") << "start" << false << QVariant(3.0) << "not an integer";
        QTest::newRow("bad date-time") << "created_at" << false << QVariant("2024-01-02") << "unparsable date-time";
        QTest::newRow("NULL date-time") << "updated_at" << false << QVariant() << "NULL";
    }
    void rejectsUnreadableRows()
    {
        QFETCH(QString, column);
        QFETCH(bool, remove);
        QFETCH(QVariant, value);
        QFETCH(QString, message);
        SqlRow row = chapterRow();
        if (remove)
            row.remove(column);
        else
            row.insert(column, value);
        const QString error = thrownMessage([&] { (void)ChapterEntity::fromRow(row); });
        // Both parts are required, so the error has to say what went wrong and also name the
        // column it went wrong in.
        QVERIFY2(error.contains(message) && error.contains(column), qPrintable(error));
    }

    void convertsIntegersGivenAsText()
    {
        SqlRow row = chapterRow();
        // Integers may arrive as text, either QString or QByteArray, and must give the same record
        // as the qint64 values they replace.
        row.insert("ayas", QStringLiteral("286"));
        row.insert("id", QByteArray("2"));
        QCOMPARE(ChapterEntity::fromRow(row), ChapterEntity(chapterFields()));
    }

    void mapsNullCommentaryToAbsentTexts()
    {
        // The commentary columns are nullable, so for them NULL and a missing column both map to
        // an absent text. That differs from chapter columns such as name, where either case
        // throws.
        const SqlRow row{{"language_range.id", qint64(7)},
                         {"language_range.language_id", qint64(1)},
                         {"language_range.range_id", qint64(3)},
                         {"language_range.ayas_subject", QVariant()},
                         {"language_range.ayas_translation", QVariant()},
                         {"language_range.total_ayas_meaning", QVariant()},
                         // ayas_explaination missing altogether
                         {"language_range.created_at", QStringLiteral("2024-01-02 03:04:05")},
                         {"language_range.updated_at", QStringLiteral("2024-01-02 03:04:05")}};
        const RangeTranslationEntity translation = RangeTranslationEntity::fromRow(row, "language_range");
        QVERIFY(!translation.subject() && !translation.translation());
        QVERIFY(!translation.meaning() && !translation.explanation());
        QCOMPARE(translation.rangeId(), qint64(3));
    }

    void printsRecords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // 11:04:05 at +08:00 is 03:04:05 UTC, the same instant as kInstant. It was read with an
        // offset, so it is held in local time and prints as 11:04:05.000 without a Z; the language
        // row shows both forms side by side.
        const QDateTime local = parseStoredDateTime("2024-01-02 11:04:05+08:00");
        QTest::newRow("language")
            << LanguageEntity({1, "中文", "zh", kInstant, local}).toString()
            << "LanguageEntity(id: 1, name: 中文, isoCode: zh, createdAt: 2024-01-02 03:04:05.000Z, "
               "updatedAt: 2024-01-02 11:04:05.000)";
        QTest::newRow("chapter")
            << ChapterEntity(chapterFields()).toString()
            << "ChapterEntity(id: 2, name: البقرة, decoratedName: البَقَرَة, versesCount: 286, type: Medinan, "
               "start: 8, rukus: 40, createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:04:05.000Z)";
        QTest::newRow("verse")
            << VerseEntity({9, 2, "ذَٰلِكَ", "ذلك", 2, 3, kInstant, kInstant}).toString()
            << "VerseEntity(id: 9, order: 2, content: ذَٰلِكَ, cleanContent: ذلك, chapterNumber: 2, rangeId: 3, "
               "createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:04:05.000Z)";
        QTest::newRow("introduction")
            << ChapterIntroductionEntity({4, 1, 2, "简介", "正文", kInstant, kInstant}).toString()
            << "ChapterIntroductionEntity(id: 4, languageId: 1, chapterNumber: 2, title: 简介, content: 正文, "
               "createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:04:05.000Z)";
        QTest::newRow("range") << RangeEntity(rangeFields()).toString()
                               << "RangeEntity(id: 3, chapterNumber: 2, fromVerseNumber: 1, toVerseNumber: 7, "
                                  "createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:04:05.000Z)";
        // The absent meaning prints as the word null, and the HTML in the translation is printed
        // unescaped.
        QTest::newRow("translation")
            << RangeTranslationEntity(translationFields()).toString()
            << "RangeTranslationEntity(id: 7, languageId: 1, rangeId: 3, subject: 第2章「黄牛」第1至7节, "
               "translation: <p>（1）艾列弗</p>, meaning: null, explanation: 说明, "
               "createdAt: 2024-01-02 03:04:05.000Z, updatedAt: 2024-01-02 03:05:05.000Z)";
        // Domain records print as their row records.
        QTest::newRow("domain chapter") << Chapter::fromEntity(ChapterEntity(chapterFields())).toString()
                                        << ChapterEntity(chapterFields()).toString();
    }
    void printsRecords()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void writesJson()
    {
        const QJsonObject json = RangeTranslationEntity(translationFields()).toJson();
        // One key for each of the nine fields; the absent meaning keeps its key.
        QCOMPARE(json.keys().size(), 9);
        QCOMPARE(json.value("id").toInteger(), qint64(7));
        QCOMPARE(json.value("rangeId").toInteger(), qint64(3));
        QCOMPARE(json.value("subject").toString(), QStringLiteral("第2章「黄牛」第1至7节"));
        // isNull is false for a key that does not exist, since QJsonObject then returns an
        // undefined value. This therefore proves that the key is written with an explicit null.
        QVERIFY(json.value("meaning").isNull());
        QCOMPARE(json.value("createdAt").toInteger(), kInstant.toMSecsSinceEpoch());
        QCOMPARE(json.value("updatedAt").toInteger(), kInstant.toMSecsSinceEpoch() + 60000);

        const QJsonObject chapter = ChapterEntity(chapterFields()).toJson();
        // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in
        // field order.
        QCOMPARE(chapter.keys(),
                 (QStringList{"createdAt", "decoratedName", "id", "name", "rukus", "start", "type", "updatedAt",
                              "versesCount"}));
        // Floored to the millisecond before the epoch too.
        const QDateTime early = parseStoredDateTime("1969-12-31 23:59:59.9995");
        QCOMPARE(ChapterEntity({.createdAt = early, .updatedAt = early}).toJson().value("createdAt").toInteger(),
                 qint64(-1));
    }

    void comparesEveryField_data()
    {
        QTest::addColumn<int>("field");
        // The count must match the entries of the change array in comparesEveryField, as each
        // number is used as an index into it. A row per field makes a failure point to the field
        // concerned.
        for (int i = 0; i < 9; ++i)
            QTest::newRow(qPrintable(QString::number(i))) << i;
    }
    void comparesEveryField()
    {
        QFETCH(int, field);
        const RangeTranslationEntity original(translationFields());
        RangeTranslationEntity::Fields f = translationFields();
        // The closures capture f by reference and are listed in field order. Each sets its field
        // to a value that differs from translationFields, so exactly one field changes per row.
        const std::function<void()> change[] = {
            [&] { f.id = 8; },
            [&] { f.languageId = 2; },
            [&] { f.rangeId = 4; },
            [&] { f.subject = std::nullopt; },
            [&] { f.translation = QString(); }, // empty is not absent
            [&] { f.meaning = QStringLiteral("x"); },
            [&] { f.explanation = QStringLiteral("说明 "); },
            [&] { f.createdAt = kInstant.addMSecs(1); },
            [&] { f.updatedAt = kInstant; },
        };
        // Has to run before changed is built, because the entity is constructed from the fields as
        // they stand then.
        change[field]();
        const RangeTranslationEntity changed(f);
        QVERIFY(!(changed == original));
        // Equality alone would not show that a field is left out of the hash, so the hash is
        // checked for these fixed samples as well.
        QVERIFY(changed.hash() != original.hash());
    }

    void comparesDateTimesByInstant()
    {
        ChapterEntity::Fields local = chapterFields();
        // Held in local time, unlike the UTC value in chapterFields, but both denote 03:04:05 UTC.
        local.createdAt = parseStoredDateTime("2024-01-02 11:04:05+08:00");
        const ChapterEntity a(chapterFields());
        const ChapterEntity b(local);
        QCOMPARE(a, b);
        // QSet looks for equal elements by hash first, so equal records with different hashes
        // could both end up in one set.
        QCOMPARE(qHash(a), qHash(b));
        // A domain record equals the row record it was built from and hashes alike.
        const Chapter chapter = Chapter::fromEntity(a);
        QCOMPARE(chapter, a);
        // The domain record goes in as its row record, and all three entries collapse into one.
        QSet<ChapterEntity> set{a, b, chapter};
        QCOMPARE(set.size(), 1);
    }

    void rangeJoinedFieldsAreOutsideEquality()
    {
        Range joined = Range::fromEntity(RangeEntity(rangeFields()));
        // Copied before the setters run, so this one keeps its chapter and translation unassigned.
        const Range plain = joined;
        // Reading a joined field that was not set throws instead of returning an empty record.
        QVERIFY_THROWS_EXCEPTION(UnassignedFieldError, (void)plain.chapter());
        QVERIFY_THROWS_EXCEPTION(UnassignedFieldError, (void)plain.translation());

        joined.setChapter(Chapter::fromEntity(ChapterEntity(chapterFields())));
        joined.setTranslation(RangeTranslation::fromEntity(RangeTranslationEntity(translationFields())));
        QCOMPARE(joined.chapter().id(), qint64(2));
        QCOMPARE(joined.translation().id(), qint64(7));
        QVERIFY_THROWS_EXCEPTION(UnassignedFieldError, (void)plain.chapter()); // the copy is unaffected
        // The chapter and translation are set in one and not in the other, yet equality, hash and
        // text must all agree, since they cover the row fields only.
        QCOMPARE(joined, plain);
        QCOMPARE(joined.hash(), plain.hash());
        QCOMPARE(joined.toString(), plain.toString());
        QVERIFY(joined.toString().startsWith("RangeEntity("));
    }

    void tablesDriveTheStatements()
    {
        QCOMPARE(tables::Ranges.createStatement(),
                 QStringLiteral("CREATE TABLE IF NOT EXISTS \"ranges\" (\"id\" INTEGER NOT NULL PRIMARY KEY "
                                "AUTOINCREMENT, \"sura_id\" INTEGER NOT NULL, \"index_from\" INTEGER NOT NULL, "
                                "\"index_to\" INTEGER NOT NULL, \"created_at\" TEXT NOT NULL, \"updated_at\" TEXT "
                                "NOT NULL)"));
        // Nullable columns are declared with NULL, in line with the mapping that accepts an absent
        // commentary text.
        QVERIFY(tables::RangeTranslations.createStatement().contains("\"ayas_explaination\" TEXT NULL,"));
        // The labels have the table.column form that fromRow looks up when it is given a prefix,
        // so a joined read can tell the id of one table from that of another.
        QVERIFY(tables::Verses.labelledColumns().startsWith("\"ayas\".\"id\" AS \"ayas.id\", \"ayas\".\"index\" AS "
                                                            "\"ayas.index\""));
        // The columns stay qualified by table, but the labels are the bare names that fromRow
        // expects without a prefix.
        QVERIFY(tables::Verses.bareLabelledColumns().startsWith("\"ayas\".\"id\" AS \"id\", \"ayas\".\"index\" AS "
                                                                "\"index\""));
        QCOMPARE(tables::kAll.size(), std::size_t(6));
        // Pins the position in the list as well as the name: the table at index 1 is "ayas".
        QCOMPARE(QString::fromLatin1(tables::kAll[1]->sqlName), QStringLiteral("ayas"));
        QCOMPARE(QString::fromLatin1(tables::RangeTranslations.accessor), QStringLiteral("rangeTranslations"));
    }
};

QTEST_GUILESS_MAIN(ContentRecordsTest)
#include "content_records_test.moc"
