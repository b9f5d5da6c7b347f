// The study store's notes, highlights and the list of both.
#include "features/study/data/study_store.h"

#include "core/utils/search_text.h"
#include "features/study/data/study_tables.h"

namespace mirvale {

namespace {

// studyList() looks for needles in search_text by plain substring, so a write of a note's text has
// to write this form along with it.
QString noteSearchText(const QString &text) { return SearchText::normalize(text); }

// Quote and note are normalised apart and joined with the field separator, so the end of the quote
// and the start of the note do not run together into a match that neither holds.
QString highlightSearchText(const Highlight &highlight)
{
    return SearchText::normalize(highlight.quote) + QChar(SearchText::kFieldSeparator)
        + SearchText::normalize(highlight.note);
}

} // namespace

// Last changed first; of two notes with the same time the higher id comes first, which keeps the
// order stable between reads.
QList<Note> StudyStore::notes()
{
    const SqlRows rows =
        connection().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"updated_at\" DESC, \"id\" DESC")
                               .arg(kNotesTable.bareLabelledColumns(), kNotesTable.quotedName()));
    QList<Note> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << noteOf(row);
    return list;
}

// Finds the first note that begins in the range, both ends included. Only the first verse counts:
// a note on verses 3 to 5 is found by asking for 1 to 3, but not by asking for 4 to 6.
std::optional<Note> StudyStore::noteIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows rows = connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? "
                       "ORDER BY \"from_verse\" LIMIT 1")
            .arg(kNotesTable.bareLabelledColumns(), kNotesTable.quotedName()),
        {chapter, from, to});
    if (rows.isEmpty())
        return std::nullopt;
    return noteOf(rows.first());
}

// Chapter and first verse are a note's key, so saving over an existing one replaces it rather than
// adding a second. An empty text is taken as a removal, so no empty notes are stored through here.
void StudyStore::saveNote(const Note &note)
{
    if (note.text.isEmpty()) {
        // The range is the first verse alone, the same key the insert below conflicts on, so notes
        // on the following verses stay.
        removeNoteIn(note.chapterNumber, note.fromVerse, note.fromVerse);
        return;
    }
    // The conflict target needs a unique index on exactly these two columns. The update leaves out
    // created_at, so an edited note keeps its id and the time it was first made, while its last
    // verse, text and search form are replaced together. A note without a valid change time takes
    // its creation time.
    connection().query(
        QStringLiteral("INSERT INTO %1 (\"chapter_number\", \"from_verse\", \"to_verse\", \"text\", \"created_at\", "
                       "\"updated_at\", \"search_text\") VALUES (?, ?, ?, ?, ?, ?, ?) "
                       "ON CONFLICT (\"chapter_number\", \"from_verse\") DO UPDATE SET \"to_verse\" = "
                       "excluded.\"to_verse\", \"text\" = excluded.\"text\", \"updated_at\" = excluded.\"updated_at\", "
                       "\"search_text\" = excluded.\"search_text\"")
            .arg(kNotesTable.quotedName()),
        {note.chapterNumber, note.fromVerse, note.toVerse, note.text, storedTime(note.createdAt),
         storedTime(note.updatedAt.isValid() ? note.updatedAt : note.createdAt), noteSearchText(note.text)});
}

// Saves like saveNote(), but gives up the connection when the database fails, and the caller still
// gets the error.
void StudyStore::keepNote(const Note &note)
{
    try {
        saveNote(note);
    } catch (const DatabaseError &) {
        // With the connection closed, the next call to connection() opens and checks the file
        // afresh, so damage behind the failure is found there and the file set aside.
        m_connection.close();
        throw;
    }
}

// Counts what it deleted by having the statement return one row for each note removed; 0 means
// none began in the range.
int StudyStore::removeNoteIn(qint64 chapter, qint64 from, qint64 to)
{
    return int(connection()
                   .query(QStringLiteral("DELETE FROM %1 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? "
                                         "AND ? RETURNING \"id\"")
                              .arg(kNotesTable.quotedName()),
                          {chapter, from, to})
                   .size());
}

// Sorted by when they were made, unlike notes(), which goes by the last change.
QList<Highlight> StudyStore::highlights()
{
    const SqlRows rows =
        connection().query(QStringLiteral("SELECT %1 FROM %2 ORDER BY \"created_at\" DESC, \"id\" DESC")
                               .arg(kHighlightsTable.bareLabelledColumns(), kHighlightsTable.quotedName()));
    QList<Highlight> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << highlightOf(row);
    return list;
}

// Highlights that begin in the range, grouped by section and then by where they start in it; the
// id settles two at the same start. The section is stored by its name, so the groups follow the
// text of the names and not the order of the enum.
QList<Highlight> StudyStore::highlightsIn(qint64 chapter, qint64 from, qint64 to)
{
    const SqlRows rows = connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"chapter_number\" = ? AND \"from_verse\" BETWEEN ? AND ? "
                       "ORDER BY \"section\", \"start\", \"id\"")
            .arg(kHighlightsTable.bareLabelledColumns(), kHighlightsTable.quotedName()),
        {chapter, from, to});
    QList<Highlight> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << highlightOf(row);
    return list;
}

// Inserts without looking for an equal highlight; merge() asks hasHighlight() first for that
// reason. Returns the new row's id.
qint64 StudyStore::addHighlight(const Highlight &h)
{
    // Fifteen columns take fourteen bound values in the same order, the last being a literal 0.
    // That checked_version of 0 makes highlightsToCheck() hand out the new row for any other
    // version.
    const SqlRows inserted = connection().query(
        QStringLiteral("INSERT INTO %1 (\"chapter_number\", \"from_verse\", \"to_verse\", \"section\", \"quote\", "
                       "\"prefix\", \"suffix\", \"start\", \"colour\", \"note\", \"created_at\", \"updated_at\", "
                       "\"search_text\", \"quote_gone\", \"checked_version\") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                       "?, ?, ?, 0) RETURNING \"id\"")
            .arg(kHighlightsTable.quotedName()),
        {h.chapterNumber, h.fromVerse, h.toVerse, Highlight::sectionName(h.section), h.quote, h.prefix, h.suffix,
         h.start, h.colour, h.note, storedTime(h.createdAt),
         storedTime(h.updatedAt.isValid() ? h.updatedAt : h.createdAt), highlightSearchText(h), h.quoteGone ? 1 : 0});
    return inserted.first().value(QStringLiteral("id")).toLongLong();
}

// Changes colour and note and leaves quote and place as they are. Returns false, with nothing
// written, when the id is no longer there.
bool StudyStore::updateHighlight(qint64 id, int colour, const QString &note)
{
    // The row is read first because the search form is made from quote and note together, and the
    // caller passes only the note.
    const SqlRows found =
        connection().query(QStringLiteral("SELECT %1 FROM %2 WHERE \"id\" = ?")
                               .arg(kHighlightsTable.bareLabelledColumns(), kHighlightsTable.quotedName()),
                           {id});
    if (found.isEmpty())
        return false;
    Highlight changed = highlightOf(found.first());
    changed.colour = colour;
    changed.note = note;
    // The change time is set to now, which moves the highlight to the top of a list ordered by
    // last change.
    connection().query(QStringLiteral("UPDATE %1 SET \"colour\" = ?, \"note\" = ?, \"updated_at\" = ?, "
                                      "\"search_text\" = ? WHERE \"id\" = ?")
                           .arg(kHighlightsTable.quotedName()),
                       {colour, note, storedTime(QDateTime::currentDateTimeUtc()), highlightSearchText(changed), id});
    return true;
}

// The returned id tells a real deletion from an id that was not there.
bool StudyStore::removeHighlight(qint64 id)
{
    return !connection()
                .query(QStringLiteral("DELETE FROM %1 WHERE \"id\" = ? RETURNING \"id\"")
                           .arg(kHighlightsTable.quotedName()),
                       {id})
                .isEmpty();
}

// Picks rows checked against a different version, whether higher or lower. recordChecks() stores
// the version it is given, and so takes the rows out of the next answer for that version.
QList<Highlight> StudyStore::highlightsToCheck(qint64 version)
{
    const SqlRows rows = connection().query(
        QStringLiteral("SELECT %1 FROM %2 WHERE \"checked_version\" != ? ORDER BY \"chapter_number\", \"from_verse\"")
            .arg(kHighlightsTable.bareLabelledColumns(), kHighlightsTable.quotedName()),
        {version});
    QList<Highlight> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows)
        list << highlightOf(row);
    return list;
}

QList<StudyStore::ListEntry> StudyStore::studyList(const ListQuery &query)
{
    // Both kinds in one statement, each filtered by what applies to it; a colour leaves the notes out.
    QString noteFilter = QStringLiteral("1");
    // Both filters begin as a condition that is true, so each further one can be appended with
    // AND, and an empty query selects everything.
    QString highlightFilter = QStringLiteral("1");
    QVariantList noteValues;
    QVariantList highlightValues;
    if (query.chapter) {
        noteFilter += QStringLiteral(" AND \"chapter_number\" = ?");
        highlightFilter += QStringLiteral(" AND \"chapter_number\" = ?");
        noteValues << *query.chapter;
        highlightValues << *query.chapter;
    }
    if (query.colour) {
        // A false condition empties the notes' half. With chapter 2 and colour 3 the notes' filter
        // still binds the 2, while the highlights' filter binds 2 and 3.
        noteFilter += QStringLiteral(" AND 0");
        highlightFilter += QStringLiteral(" AND \"colour\" = ?");
        highlightValues << *query.colour;
    }
    const QStringList needles = SearchText::needles(query.search.trimmed());
    // A blank search, or one that yields no needles, filters nothing rather than hiding
    // everything.
    if (!query.search.trimmed().isEmpty() && !needles.isEmpty()) {
        // One matching needle is enough. Two needles give two instr() tests joined by OR, in
        // brackets so that the chapter and colour conditions still apply to both.
        QStringList any;
        for (qsizetype i = 0; i < needles.size(); ++i)
            any << QStringLiteral("instr(\"search_text\", ?) > 0");
        const QString clause = QStringLiteral(" AND (") + any.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        noteFilter += clause;
        highlightFilter += clause;
        // Each half of the statement has its own placeholders, so each needle is bound once for
        // either half.
        for (const QString &needle : needles) {
            noteValues << needle;
            highlightValues << needle;
        }
    }
    // These are the result's column names. Kind 0 sorts first, which puts a verse's notes before
    // its highlights.
    const QString order = query.quranOrder
        ? QStringLiteral("\"chapter_number\", \"from_verse\", \"kind\", \"start\", \"id\"")
        : QStringLiteral("\"updated_at\" DESC, \"kind\", \"id\" DESC");
    // A compound SELECT takes its column names from its first half, so the second must list its
    // columns in the same order. Notes fill what they lack with fixed values: id 0, colour -1,
    // start 0 and an empty note.
    const QString sql =
        QStringLiteral("SELECT 0 AS \"kind\", 0 AS \"id\", \"chapter_number\", \"from_verse\", \"to_verse\", -1 AS "
                       "\"colour\", \"text\", '' AS \"note\", \"updated_at\", 0 AS \"start\", \"search_text\", 0 AS "
                       "\"quote_gone\" "
                       "FROM \"notes\" "
                       "WHERE %1 "
                       "UNION ALL "
                       "SELECT 1, \"id\", \"chapter_number\", \"from_verse\", \"to_verse\", \"colour\", \"quote\", "
                       "\"note\", \"updated_at\", \"start\", \"search_text\", \"quote_gone\" FROM \"highlights\" WHERE "
                       "%2 ORDER BY %3")
            .arg(noteFilter, highlightFilter, order);
    // The notes' values go first because their SELECT does. Chapter 2 with needles a and b binds
    // 2, a, b, 2, a, b.
    const SqlRows rows = connection().query(sql, noteValues + highlightValues);
    QList<ListEntry> list;
    list.reserve(rows.size());
    for (const SqlRow &row : rows) {
        ListEntry entry;
        entry.kind = row.value(QStringLiteral("kind")).toInt() ? ListEntry::Kind::Highlight : ListEntry::Kind::Note;
        entry.id = row.value(QStringLiteral("id")).toLongLong();
        entry.chapterNumber = row.value(QStringLiteral("chapter_number")).toLongLong();
        entry.fromVerse = row.value(QStringLiteral("from_verse")).toLongLong();
        entry.toVerse = row.value(QStringLiteral("to_verse")).toLongLong();
        entry.colour = row.value(QStringLiteral("colour")).toInt();
        entry.text = row.value(QStringLiteral("text")).toString();
        entry.note = row.value(QStringLiteral("note")).toString();
        entry.updatedAt = readStoredTime(row.value(QStringLiteral("updated_at")).toString());
        entry.searchText = row.value(QStringLiteral("search_text")).toString();
        entry.quoteGone = row.value(QStringLiteral("quote_gone")).toInt() != 0;
        list << entry;
    }
    return list;
}

} // namespace mirvale
