#pragma once

#include <QString>

namespace mirvale {

// What the navigation drawer lists: the chapter names, where each part (juz) begins, and where the
// chapter list scrolls for the chapter being read.
class DrawerTables
{
public:
    DrawerTables() = delete;

    static constexpr int kChapterCount = 114;
    static constexpr int kPartCount = 30;
    // A chapter row's minimum height; the list scrolls by it instead of measuring rows.
    static constexpr int kChapterRowHeight = 51;

    struct ChapterName
    {
        QString chinese; // the row text, exactly as shipped (spaces and brackets included)
        QString arabic;
    };
    struct PartStart
    {
        int chapter;
        int verse;
    };

    // n from 1 to 114; throws std::out_of_range otherwise.
    [[nodiscard]] static ChapterName chapterName(int chapterNumber);
    // p from 1 to 30; throws std::out_of_range otherwise.
    [[nodiscard]] static PartStart partStart(int part);
    // "Juz_" and p in decimal.
    [[nodiscard]] static QString partTitleKey(int part);

    // The row's text before the Arabic name: "n. ", the Chinese name, " - ".
    [[nodiscard]] static QString chapterRowPrefix(int chapterNumber);
    // The row's one run as rich text: the prefix, then the Arabic name in "dubai", both at weight 600,
    // with every space kept.
    [[nodiscard]] static QString chapterRowHtml(int chapterNumber);

    // Where the list scrolls for chapter n: past the parts header and n − 1 rows, 51 × n + 50.
    [[nodiscard]] static qreal scrollOffset(int chapterNumber);
    // The same, stopped at the end of the list.
    [[nodiscard]] static qreal scrollOffset(int chapterNumber, qreal maxScrollExtent);
};

} // namespace mirvale
