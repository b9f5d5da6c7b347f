#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include "core/utils/chinese_script.h"

#include <utility>

namespace mirvale {

// Marks where a search query occurs in a shown text, compared as the search compares (SearchText):
// a traditional query marks the simplified words, an unvowelled one the vowelled verse.
class SearchHighlight
{
public:
    SearchHighlight() = delete;

    static constexpr const char *kColor = "#FFD54F";

    // The [start, end) spans of the text that match, ascending and merged; the marks that follow a
    // matched letter belong to it. An empty query matches nothing here.
    [[nodiscard]] static QList<std::pair<qsizetype, qsizetype>> spans(QStringView text, const QString &query);
    // Plain text as rich text, the matches marked.
    [[nodiscard]] static QString plainToHtml(const QString &text, const QString &query);
    // An HTML fragment with the matches in its text marked; tags and character references stay as
    // they are, and a match does not reach across them. With a traditional display the text is also
    // converted, the marks found on the stored text and moved with it onto the characters shown.
    [[nodiscard]] static QString markHtml(const QString &html, const QString &query,
                                          ChineseDisplay display = ChineseDisplay::Simplified);
};

} // namespace mirvale
