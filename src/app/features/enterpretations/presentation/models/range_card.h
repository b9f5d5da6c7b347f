#pragma once

#include "features/enterpretations/data/models/range.h"

#include <QString>
#include <QVariantMap>

#include <optional>

namespace mirvale {

class ScriptNotifier;

// What a range card shows, worked out once per range: the subject button's text and the commentary
// sections in their order with their titles and renderable HTML.
//
// As a QVariantMap (what RangeDetails takes as `range`):
//   id              int     the range id (subject button, note form, share link, verses panel)
//   chapterNumber   int
//   fromVerseNumber int
//   toVerseNumber   int
//   subject         string  the subject button's text
//   storedSubject   string  the same as stored (simplified), for what is kept of the range
//   sections        list of { title: string ("" for none), html: string,
//                             blocks: list of { html: string, gap: real },
//                             kind: "translation", "explanation" or "meaning" }
class RangeCard
{
public:
    RangeCard() = delete;

    static constexpr const char *kTranslationTitle = "【译文】";
    static constexpr const char *kExplanationTitle = "【注释】";

    // The subject in upper case, then without HTML tags. A range without a subject line (or with one
    // that is only markup) gets its verse span ("2:8-20") instead, so its button still opens it.
    [[nodiscard]] static QString subjectText(const Range &range);
    [[nodiscard]] static QString subjectText(const std::optional<QString> &subject, const Range &range);

    // The stored text as the HTML renderer gets it: the escape sequences \r\n, \r and \n (written
    // into the text as backslash + letter) become line breaks, other backslashes go, and the whole
    // is one justified block. Real line-break characters stay as they are.
    [[nodiscard]] static QString sectionHtml(const QString &stored);

    // A long text is shown as consecutive blocks, each laid out on its own, so that the first can
    // be drawn before the rest are made. `gap` is the space above a block: the paragraph spacing
    // the one text would have had there.
    struct Block
    {
        QString html;
        qreal gap = 0;
        bool operator==(const Block &) const = default;
    };
    // Texts up to this many characters stay one block; longer ones are cut at the first paragraph
    // or line break past each such length, outside any list, table or inner block.
    static constexpr qsizetype kBlockChars = 2000;
    // Qt's spacing between two paragraphs of its HTML renderer.
    static constexpr qreal kParagraphGap = 12;
    [[nodiscard]] static QList<Block> sectionBlocks(const QString &stored);

    struct Section
    {
        QString title;
        QString html;
        QList<Block> blocks;
        // Which text of the range it is (Highlight::sectionName's names), for what the reader marks in it.
        QString kind;
        bool operator==(const Section &) const = default;
    };
    // Translation, explanation, meaning (untitled), each only when its text is present.
    [[nodiscard]] static QList<Section> sections(const Range &range);

    // The text a range's share button hands on: the "share_text" translation, CR LF, the product
    // site's base address, "/app/range/" and the id.
    [[nodiscard]] static QString shareText(const QString &translatedPrefix, const QString &productSite, qint64 rangeId);
    // "https://" + host, unless the setting already carries a scheme.
    [[nodiscard]] static QString siteBaseAddress(const QString &productSite);

    // With a script, its texts (subject, titles, sections) as the reader reads them.
    [[nodiscard]] static QVariantMap toVariant(const Range &range, ScriptNotifier *script = nullptr);
};

} // namespace mirvale
