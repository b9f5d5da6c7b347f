/*
 * Maps rows of the study database to bookmarks, notes and highlights, and supplies the SQL that
 * creates or extends its tables. The row readers take values one after another in the column order
 * of the header's descriptors, so a change to that order must be matched here. Times travel as UTC
 * text: storedTime writes it and readStoredTime parses it back. No state is kept between calls.
 */
#include "features/study/data/study_tables.h"

namespace mirvale {

// Each table comes before its indexes, which SQLite cannot create without it. The unique indexes
// ignore the last verse, so notes on 2:5-7 and 2:5-9 collide; highlights may share a place.
QStringList studySchema()
{
    return {
        kBookmarksTable.createStatement(),
        // One bookmark and one note per place; an import relies on it to skip what is there.
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"bookmarks_place\" ON \"bookmarks\" "
                       "(\"chapter_number\", \"from_verse\")"),
        kNotesTable.createStatement(),
        QStringLiteral("CREATE UNIQUE INDEX IF NOT EXISTS \"notes_place\" ON \"notes\" "
                       "(\"chapter_number\", \"from_verse\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"notes_updated\" ON \"notes\" (\"updated_at\")"),
        kHighlightsTable.createStatement(),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"highlights_place\" ON \"highlights\" "
                       "(\"chapter_number\", \"from_verse\")"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS \"highlights_updated\" ON \"highlights\" (\"updated_at\")"),
    };
}

// SQLite has no IF NOT EXISTS for ADD COLUMN, so a statement fails where its column exists. The
// default of 0 leaves older rows unchecked and their quotes present.
QStringList studySchemaUpgrade()
{
    return {
        QStringLiteral("ALTER TABLE \"highlights\" ADD COLUMN \"quote_gone\" INTEGER NOT NULL DEFAULT 0"),
        QStringLiteral("ALTER TABLE \"highlights\" ADD COLUMN \"checked_version\" INTEGER NOT NULL DEFAULT 0"),
    };
}

// Fixed width and UTC make text order equal time order, which sorting on the indexed updated_at
// relies on.
QString storedTime(const QDateTime &time) { return time.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ")); }

QDateTime readStoredTime(const QString &text)
{
    // yyyy-MM-ddTHH:mm:ss.zzzZ, as storedTime writes it.
    static constexpr qsizetype kDigits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18, 20, 21, 22};
    bool ours = text.size() == 24 && text.at(23) == QLatin1Char('Z');
    // The size test comes first, so a short text is never indexed past its end. isDigit also
    // accepts other scripts' digits, which subtracting '0' would turn into wrong numbers; hence
    // the limit of 128.
    for (qsizetype i : kDigits)
        ours = ours && text.at(i).isDigit() && text.at(i).unicode() < 128;
    if (ours) {
        const auto n = [&text](qsizetype from, qsizetype length) {
            int value = 0;
            for (qsizetype i = from; i < from + length; ++i)
                value = value * 10 + (text.at(i).unicode() - u'0');
            return value;
        };
        const QDate date(n(0, 4), n(5, 2), n(8, 2));
        const QTime time(n(11, 2), n(14, 2), n(17, 2), n(20, 3));
        // Digits alone may still give month 13 or hour 25; such text goes on to the general
        // parser.
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    return parseStoredDateTime(text).toUTC();
}

Bookmark bookmarkOf(const SqlRow &row)
{
    RowReader reader(kBookmarksTable, row);
    (void)reader.integer(); // id: only the order of equal times
    Bookmark bookmark;
    bookmark.chapterNumber = reader.integer();
    bookmark.fromVerse = reader.integer();
    bookmark.toVerse = reader.integer();
    bookmark.subject = reader.text();
    bookmark.createdAt = reader.dateTime().toUTC();
    return bookmark;
}

// The id is read only to step past it; search_text, the last column, is left unread.
Note noteOf(const SqlRow &row)
{
    RowReader reader(kNotesTable, row);
    (void)reader.integer();
    Note note;
    note.chapterNumber = reader.integer();
    note.fromVerse = reader.integer();
    note.toVerse = reader.integer();
    note.text = reader.text();
    note.createdAt = reader.dateTime().toUTC();
    note.updatedAt = reader.dateTime().toUTC();
    return note;
}

Highlight highlightOf(const SqlRow &row)
{
    RowReader reader(kHighlightsTable, row);
    Highlight highlight;
    highlight.id = reader.integer();
    highlight.chapterNumber = reader.integer();
    highlight.fromVerse = reader.integer();
    highlight.toVerse = reader.integer();
    // An unknown section name reads as Translation, so the row still loads.
    highlight.section = Highlight::sectionNamed(reader.text()).value_or(Highlight::Section::Translation);
    highlight.quote = reader.text();
    highlight.prefix = reader.text();
    highlight.suffix = reader.text();
    highlight.start = reader.integer();
    highlight.colour = int(reader.integer());
    highlight.note = reader.text();
    highlight.createdAt = reader.dateTime().toUTC();
    highlight.updatedAt = reader.dateTime().toUTC();
    (void)reader.text(); // search text
    highlight.quoteGone = reader.integer() != 0;
    return highlight;
}

// Colour, note, last verse and start are not compared: the same quote and context stored at start
// 40 matches one at 52.
bool hasHighlight(SqliteConnection &db, const Highlight &highlight)
{
    return !db.query(QStringLiteral("SELECT 1 FROM \"highlights\" WHERE \"chapter_number\" = ? AND \"from_verse\" = ? "
                                    "AND \"section\" = ? AND \"quote\" = ? AND \"prefix\" = ? AND \"suffix\" = ? "
                                    "LIMIT 1"),
                     {highlight.chapterNumber, highlight.fromVerse, Highlight::sectionName(highlight.section),
                      highlight.quote, highlight.prefix, highlight.suffix})
                .isEmpty();
}

QString Highlight::sectionName(Section section)
{
    switch (section) {
    case Section::Translation: return QStringLiteral("translation");
    case Section::Meaning: return QStringLiteral("meaning");
    case Section::Explanation: return QStringLiteral("explanation");
    }
    return {};
}

// Matching is exact, case included. A new section must be added to this list as well as to
// sectionName, or its rows read back as Translation.
std::optional<Highlight::Section> Highlight::sectionNamed(const QString &name)
{
    for (Section section : {Section::Translation, Section::Meaning, Section::Explanation})
        if (sectionName(section) == name)
            return section;
    return std::nullopt;
}

} // namespace mirvale
