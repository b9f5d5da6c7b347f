// The study store's export file: everything in one versioned JSON document, read back all or nothing.
#include "features/study/data/study_store.h"

#include "features/study/data/study_tables.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSet>

#include <cmath>

namespace mirvale {

namespace {

using Reason = StudyImportError::Reason;

// The three place fields shared by all kinds of entry, under the names EntryReader::place() reads
// back.
QJsonObject placeOf(qint64 chapter, qint64 from, qint64 to)
{
    return {{QStringLiteral("chapter"), chapter}, {QStringLiteral("fromVerse"), from}, {QStringLiteral("toVerse"), to}};
}

// The key names are a contract with parse(). Ids, quote_gone and checked_version are not written:
// on import a highlight gets a new id and counts as unchecked.
QByteArray documentOf(const StudyContents &contents)
{
    QJsonArray bookmarks;
    for (const Bookmark &b : contents.bookmarks) {
        QJsonObject entry = placeOf(b.chapterNumber, b.fromVerse, b.toVerse);
        entry.insert(QStringLiteral("subject"), b.subject);
        entry.insert(QStringLiteral("createdAt"), storedTime(b.createdAt));
        bookmarks.append(entry);
    }
    QJsonArray notes;
    for (const Note &n : contents.notes) {
        QJsonObject entry = placeOf(n.chapterNumber, n.fromVerse, n.toVerse);
        entry.insert(QStringLiteral("text"), n.text);
        entry.insert(QStringLiteral("createdAt"), storedTime(n.createdAt));
        entry.insert(QStringLiteral("updatedAt"), storedTime(n.updatedAt));
        notes.append(entry);
    }
    QJsonArray highlights;
    for (const Highlight &h : contents.highlights) {
        QJsonObject entry = placeOf(h.chapterNumber, h.fromVerse, h.toVerse);
        entry.insert(QStringLiteral("section"), Highlight::sectionName(h.section));
        entry.insert(QStringLiteral("quote"), h.quote);
        entry.insert(QStringLiteral("prefix"), h.prefix);
        entry.insert(QStringLiteral("suffix"), h.suffix);
        entry.insert(QStringLiteral("start"), h.start);
        entry.insert(QStringLiteral("colour"), h.colour);
        entry.insert(QStringLiteral("note"), h.note);
        entry.insert(QStringLiteral("createdAt"), storedTime(h.createdAt));
        entry.insert(QStringLiteral("updatedAt"), storedTime(h.updatedAt));
        highlights.append(entry);
    }
    // parse() looks at format and version before anything else, so a file without them is refused.
    const QJsonObject document{{QStringLiteral("format"), QString::fromLatin1(StudyStore::kFormat)},
                               {QStringLiteral("version"), StudyStore::kFormatVersion},
                               {QStringLiteral("bookmarks"), bookmarks},
                               {QStringLiteral("notes"), notes},
                               {QStringLiteral("highlights"), highlights}};
    return QJsonDocument(document).toJson(QJsonDocument::Indented);
}

// A whole number within [low, high] or nothing: JSON numbers are doubles.
std::optional<qint64> wholeNumber(const QJsonValue &value, qint64 low, qint64 high)
{
    // A number written as a text, such as "5", is refused and not converted.
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is tested before the cast, since casting a double that does not fit an integer is
    // undefined. 5.0 passes as 5, and 5.5 fails because its floor is 5.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(low) || d > double(high))
        return std::nullopt;
    return qint64(d);
}

// Reads the fields of one entry, each checked; the first bad one refuses the file.
class EntryReader
{
public:
    // The list's name and the entry's position, counted from 1, are kept only to say in an error
    // where the file is wrong.
    EntryReader(const QJsonValue &value, QString list, int position)
        : m_list(std::move(list))
        , m_position(position)
    {
        if (!value.isObject())
            throw bad(QStringLiteral("not an object"));
        m_entry = value.toObject();
    }

    // Returns the error instead of throwing it, so that each caller writes the throw and the
    // compiler sees that the path ends there.
    [[nodiscard]] StudyImportError bad(const QString &why) const
    {
        return StudyImportError(Reason::BadEntry, m_list + QStringLiteral(": ") + why, m_position);
    }

    // chapter, first and last verse, within the chapter's verses.
    void place(qint64 &chapter, qint64 &from, qint64 &to) const
    {
        // The checks go from chapter to first verse to last, as each sets the bounds of the next.
        // Chapter 1 has 7 verses, so with a first verse of 3 the last must lie from 3 to 7.
        const std::optional<qint64> c =
            wholeNumber(m_entry.value(QLatin1String("chapter")), 1, StudyStore::kMaxChapter);
        if (!c)
            throw bad(QStringLiteral("no chapter number from 1 to %1").arg(StudyStore::kMaxChapter));
        const qint64 verses = StudyStore::verseCount(*c);
        const std::optional<qint64> f = wholeNumber(m_entry.value(QLatin1String("fromVerse")), 1, verses);
        if (!f)
            throw bad(QStringLiteral("no first verse from 1 to %1").arg(verses));
        const std::optional<qint64> t = wholeNumber(m_entry.value(QLatin1String("toVerse")), *f, verses);
        if (!t)
            throw bad(QStringLiteral("no last verse from the first to %1").arg(verses));
        // The results are assigned once all three have passed, so a refused entry leaves the
        // caller's values untouched.
        chapter = *c;
        from = *f;
        to = *t;
    }

    // The fallback stands in for an absent optional field only. A field that is there as null, a
    // number or too long a text refuses the entry. The length is counted in UTF-16 units, as
    // QString does.
    [[nodiscard]] QString text(const char *name, int maxLength, bool required, QString fallback = {}) const
    {
        const QJsonValue value = m_entry.value(QLatin1String(name));
        if (value.isUndefined() && !required)
            return fallback;
        if (!value.isString() || value.toString().size() > maxLength)
            throw bad(
                QStringLiteral("%1 is not a text of at most %2 characters").arg(QLatin1String(name)).arg(maxLength));
        return value.toString();
    }

    // An absent time takes the fallback; one that is present must be a text that parses, and is
    // turned into UTC.
    [[nodiscard]] QDateTime time(const char *name, const QDateTime &fallback) const
    {
        const QJsonValue value = m_entry.value(QLatin1String(name));
        if (value.isUndefined())
            return fallback;
        try {
            // Thrown to be caught just below, so a value of the wrong type and a text that is no
            // date end in the same refusal.
            if (!value.isString())
                throw RowMappingError(QStringLiteral("not a text"));
            return parseStoredDateTime(value.toString()).toUTC();
        } catch (const RowMappingError &) {
            throw bad(QStringLiteral("%1 is not a date-time").arg(QLatin1String(name)));
        }
    }

    // Like text(), falls back only when the field is absent; a number out of range is refused, not
    // clamped.
    [[nodiscard]] qint64 number(const char *name, qint64 low, qint64 high, qint64 fallback) const
    {
        const QJsonValue value = m_entry.value(QLatin1String(name));
        if (value.isUndefined())
            return fallback;
        const std::optional<qint64> n = wholeNumber(value, low, high);
        if (!n)
            throw bad(
                QStringLiteral("%1 is not a whole number from %2 to %3").arg(QLatin1String(name)).arg(low).arg(high));
        return *n;
    }

private:
    QJsonObject m_entry;
    QString m_list;
    int m_position;
};

// A missing optional list reads as an empty one, while a value that is not a list is refused
// either way. The size is checked before any entry is read.
QJsonArray listOf(const QJsonObject &root, const char *name, bool required, int maxEntries)
{
    const QJsonValue value = root.value(QLatin1String(name));
    if (value.isUndefined() && !required)
        return {};
    if (!value.isArray())
        throw StudyImportError(Reason::NotBookmarks, QStringLiteral("no list of %1").arg(QLatin1String(name)));
    QJsonArray array = value.toArray();
    if (array.size() > maxEntries)
        throw StudyImportError(
            Reason::TooMany,
            QStringLiteral("%1 %2, more than %3").arg(array.size()).arg(QLatin1String(name)).arg(maxEntries));
    return array;
}

} // namespace

QByteArray StudyStore::exportJson() { return documentOf({all(), notes(), highlights()}); }

// Returns how many entries were written, over all three kinds. A failure is thrown as a plain
// runtime_error with the file's own message.
int StudyStore::exportTo(const QString &filePath)
{
    const StudyContents contents{all(), notes(), highlights()};
    const QByteArray json = documentOf(contents);
    // QSaveFile writes to a temporary file and replaces the target on commit, so a failed export
    // leaves an older file at that path intact.
    QSaveFile file(filePath);
    // A short write counts as a failure too. Without a commit the temporary file is discarded.
    if (!file.open(QIODevice::WriteOnly) || file.write(json) != json.size() || !file.commit())
        throw std::runtime_error(QStringLiteral("cannot write %1: %2").arg(filePath, file.errorString()).toStdString());
    return int(contents.bookmarks.size() + contents.notes.size() + contents.highlights.size());
}

// Reads and checks the whole document without touching the database. The first fault throws, so
// merge() gets complete contents or is not reached.
StudyContents StudyStore::parse(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        throw StudyImportError(Reason::NotBookmarks, QStringLiteral("not JSON: ") + error.errorString());
    // For a document that is not an object this gives an empty object, whose format is empty; the
    // test below refuses it.
    const QJsonObject root = document.object();
    const QString format = root.value(QLatin1String("format")).toString();
    const bool study = format == QLatin1String(kFormat);
    if (!document.isObject() || (!study && format != QLatin1String(kBookmarksFormat)))
        throw StudyImportError(Reason::NotBookmarks, QStringLiteral("not a study or bookmarks file"));
    // Both formats are at their first version.
    if (wholeNumber(root.value(QLatin1String("version")), kFormatVersion, kFormatVersion) != kFormatVersion)
        throw StudyImportError(Reason::NotBookmarks, QStringLiteral("a file of another version"));

    StudyContents contents;
    // One moment for the whole file, so all entries without a time get the same one.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // Chapter and first verse as one number: 2:255 becomes 2255. No chapter has more than 286
    // verses, so a factor of 1000 keeps two places from sharing a key.
    QSet<qint64> places;
    const QJsonArray bookmarks = listOf(root, "bookmarks", true, kMaxImportEntries);
    for (qsizetype i = 0; i < bookmarks.size(); ++i) {
        const EntryReader entry(bookmarks.at(i), QStringLiteral("bookmarks"), int(i + 1));
        Bookmark b;
        entry.place(b.chapterNumber, b.fromVerse, b.toVerse);
        b.subject = entry.text("subject", kMaxSubjectLength, false);
        b.createdAt = entry.time("createdAt", now);
        // A second bookmark on the same first verse is dropped without an error, and the first in
        // the file stays. It has been checked by then, so a bad duplicate still refuses the file.
        if (!places.contains(b.chapterNumber * 1000 + b.fromVerse)) {
            places.insert(b.chapterNumber * 1000 + b.fromVerse);
            contents.bookmarks << std::move(b);
        }
    }
    // A bookmarks file ends here; notes or highlights in it are not looked at.
    if (!study)
        return contents;
    // Cleared because a note may begin on the same verse as a bookmark; only two notes there would
    // clash.
    places.clear();
    const QJsonArray notes = listOf(root, "notes", false, kMaxImportEntries);
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const EntryReader entry(notes.at(i), QStringLiteral("notes"), int(i + 1));
        Note n;
        entry.place(n.chapterNumber, n.fromVerse, n.toVerse);
        n.text = entry.text("text", kMaxNoteLength, true);
        // Refused here, because saveNote() would take an empty text as an order to remove the note
        // already stored.
        if (n.text.isEmpty())
            throw entry.bad(QStringLiteral("an empty note"));
        n.createdAt = entry.time("createdAt", now);
        // merge() compares this time with the stored note's. With neither time in the file both
        // are now, so the entry counts as newer than a note last changed before the import.
        n.updatedAt = entry.time("updatedAt", n.createdAt);
        if (!places.contains(n.chapterNumber * 1000 + n.fromVerse)) {
            places.insert(n.chapterNumber * 1000 + n.fromVerse);
            contents.notes << std::move(n);
        }
    }
    // Highlights get no check by place, since several may lie on one verse; merge() leaves out
    // those already stored.
    const QJsonArray highlights = listOf(root, "highlights", false, kMaxImportHighlights);
    for (qsizetype i = 0; i < highlights.size(); ++i) {
        const EntryReader entry(highlights.at(i), QStringLiteral("highlights"), int(i + 1));
        Highlight h;
        entry.place(h.chapterNumber, h.fromVerse, h.toVerse);
        const std::optional<Highlight::Section> section = Highlight::sectionNamed(entry.text("section", 20, true));
        if (!section)
            throw entry.bad(QStringLiteral("section is none of translation, meaning, explanation"));
        h.section = *section;
        h.quote = entry.text("quote", kMaxQuoteLength, true);
        if (h.quote.isEmpty())
            throw entry.bad(QStringLiteral("an empty quote"));
        h.prefix = entry.text("prefix", kMaxContextLength, false);
        h.suffix = entry.text("suffix", kMaxContextLength, false);
        // The upper bound is 2147483648, included; an absent start becomes 0.
        h.start = entry.number("start", 0, qint64(1) << 31, 0);
        // Colours count from 0, so the highest is one below kColours. The cast to int comes after
        // the range check.
        h.colour = int(entry.number("colour", 0, Highlight::kColours - 1, 0));
        h.note = entry.text("note", kMaxNoteLength, false);
        h.createdAt = entry.time("createdAt", now);
        h.updatedAt = entry.time("updatedAt", h.createdAt);
        contents.highlights << std::move(h);
    }
    return contents;
}

} // namespace mirvale
