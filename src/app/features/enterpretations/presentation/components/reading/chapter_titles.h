#pragma once

#include <QString>

namespace mirvale {

// The range page's chapter title button: the chapter number, "- " and its Latin-script name in
// upper case ("2- SURATUL BAƘARA"). The names are a fixed table, not content.
class ChapterTitles
{
public:
    ChapterTitles() = delete;

    static constexpr qint64 kChapterCount = 114;

    // The table's name, or an empty text outside 1–114.
    [[nodiscard]] static QString name(qint64 chapterNumber);
    [[nodiscard]] static QString buttonText(qint64 chapterNumber);
};

} // namespace mirvale
