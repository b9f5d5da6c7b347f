#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace mirvale {

// A passage the reader marked in a card's text. It is found again by its range (chapter and
// verses), its section, and the quoted text with a little of the text before and after it (a
// text-quote anchor); the offsets are only where it stood when it was made.
struct Highlight
{
    enum class Section { Translation, Meaning, Explanation };
    static constexpr int kColours = 4;

    qint64 id = 0; // the store's; 0 before it is stored
    qint64 chapterNumber = 0;
    qint64 fromVerse = 0;
    qint64 toVerse = 0;
    Section section = Section::Translation;
    QString quote;
    QString prefix;   // the text just before the quote
    QString suffix;   // the text just after it
    qint64 start = 0; // offset of the quote in the section's plain text when it was made
    int colour = 0;   // 0 … kColours - 1
    QString note;
    QDateTime createdAt; // UTC, to the millisecond
    QDateTime updatedAt;
    // Its quote was not found in the text after the content last changed; it is kept all the same.
    bool quoteGone = false;

    bool operator==(const Highlight &) const = default;

    [[nodiscard]] static QString sectionName(Section section);
    // Nothing for a name that is none of the three.
    [[nodiscard]] static std::optional<Section> sectionNamed(const QString &name);
};

} // namespace mirvale
