#pragma once

#include "features/enterpretations/data/models/range.h"
#include "features/enterpretations/presentation/models/range_section.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

#include <optional>

namespace mirvale {

class ScriptNotifier;

// What a range card shows, worked out once per range: the subject button's text and the commentary
// sections in their order with their titles and renderable HTML, as RangeDetails takes it (`range`).
// `storedSubject` is the subject as stored (simplified), for what is kept of the range (a bookmark);
// `matchQuery` is the search query a search result's verses mark.
struct RangeCard
{
    Q_GADGET
    QML_VALUE_TYPE(rangeCard)
    Q_PROPERTY(int id MEMBER id CONSTANT FINAL)
    Q_PROPERTY(int chapterNumber MEMBER chapterNumber CONSTANT FINAL)
    Q_PROPERTY(int fromVerseNumber MEMBER fromVerseNumber CONSTANT FINAL)
    Q_PROPERTY(int toVerseNumber MEMBER toVerseNumber CONSTANT FINAL)
    Q_PROPERTY(QString subject MEMBER subject CONSTANT FINAL)
    Q_PROPERTY(QString storedSubject MEMBER storedSubject CONSTANT FINAL)
    Q_PROPERTY(QList<mirvale::RangeSection> sections MEMBER sections CONSTANT FINAL)
    Q_PROPERTY(QString matchQuery MEMBER matchQuery CONSTANT FINAL)
public:
    // 0 for no range (a placeholder row).
    int id = 0;
    int chapterNumber = 0;
    int fromVerseNumber = 0;
    int toVerseNumber = 0;
    QString subject;
    QString storedSubject;
    QList<RangeSection> sections;
    QString matchQuery;

    bool operator==(const RangeCard &) const = default;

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
    using Block = RangeBlock;
    // Texts up to this many characters stay one block; longer ones are cut at the first paragraph
    // or line break past each such length, outside any list, table or inner block.
    static constexpr qsizetype kBlockChars = 2000;
    // Qt's spacing between two paragraphs of its HTML renderer.
    static constexpr qreal kParagraphGap = 12;
    [[nodiscard]] static QList<Block> sectionBlocks(const QString &stored);

    using Section = RangeSection;
    // Translation, explanation, meaning (untitled), each only when its text is present.
    [[nodiscard]] static QList<Section> sectionsOf(const Range &range);

    // The text a range's share button hands on: the "share_text" translation, CR LF, the product
    // site's base address, "/app/range/" and the id.
    [[nodiscard]] static QString shareText(const QString &translatedPrefix, const QString &productSite, qint64 rangeId);
    // "https://" + host, unless the setting already carries a scheme.
    [[nodiscard]] static QString siteBaseAddress(const QString &productSite);

    // The card of a range; with a script, its texts (subject, titles, sections) as the reader reads them.
    [[nodiscard]] static RangeCard of(const Range &range, ScriptNotifier *script = nullptr);
};

} // namespace mirvale
