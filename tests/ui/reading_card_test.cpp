#include "container_attachment.h"
#include "core/container/container.h"
#include "core/platform/audio_player.h"
#include "core/presentation/appearance.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "core/platform/url_opener.h"
#include "features/enterpretations/presentation/models/range_card.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_recitation_cache.h"
#include "support/fake_url_opener.h"
#include "support/fake_verse_repository.h"
#include "support/quick_items.h"
#include "support/test_environment.h"

#include <QFontMetricsF>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QSignalSpy>
#include <QtTest>

#include <functional>

using namespace mirvale;

namespace {

using Text = RangeTranslationEntity::Fields;

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

Range range(qint64 id, Text text)
{
    RangeEntity::Fields f;
    f.id = id;
    f.chapterNumber = 2;
    f.fromVerseNumber = 1;
    f.toVerseNumber = 3;
    Range r{RangeEntity(f)};
    text.rangeId = id;
    r.setTranslation(RangeTranslation(RangeTranslationEntity(text)));
    return r;
}

const char *kCardQml = R"(
import QtQuick
import Mirvale

Item {
    id: root
    required property var card
    readonly property real bodySize: AppServices.theme.bodyLarge.size
    width: 700
    height: 1200
    RangeDetails {
        objectName: "card"
        width: parent.width
        range: root.card
    }
}
)";

// The card beside the text-size sheet, whose preview shows what the reading texts should look like.
const char *kCardAndPreviewQml = R"(
import QtQuick
import Mirvale

Item {
    id: root
    required property var card
    width: 1340
    height: 1200
    RangeDetails {
        objectName: "card"
        width: 700
        range: root.card
    }
    SettingsBottomSheet {
        x: 720
        width: 600
        height: 1200
    }
}
)";

// A card whose verses panel spotlights verse 2, as one opened by going to that verse.
const char *kSpotlitCardQml = R"(
import QtQuick
import Mirvale

Item {
    id: root
    required property var card
    width: 700
    height: 1200
    RangeDetails {
        objectName: "card"
        width: parent.width
        range: root.card
        spotlightVerse: 2
    }
}
)";

// The same long text as one block and as the card cuts it.
const char *kWholeAndBlocksQml = R"(
import QtQuick
import Mirvale

Column {
    required property var card
    width: 700
    height: 20000
    InformationSection {
        objectName: "whole"
        width: parent.width
        title: ""
        html: card.html
    }
    InformationSection {
        objectName: "inBlocks"
        width: parent.width
        title: ""
        html: card.html
        blocks: card.blocks
    }
}
)";

// A long commentary in blocks, in a page of its own that scrolls.
const char *kScrolledBlocksQml = R"(
import QtQuick
import Mirvale

Flickable {
    required property var card
    width: 700
    height: 600
    contentHeight: section.height
    InformationSection {
        id: section
        objectName: "inBlocks"
        width: parent.width
        title: ""
        html: card.html
        blocks: card.blocks
    }
}
)";

// Text at half coverage or more, black on beige or dark red on white alike: both inks lack green.
bool isInk(QRgb pixel) { return qGreen(pixel) < 135; }
// The light theme's recitation highlight (#f3d29f), apart from the verses' beige box.
bool isHighlight(QRgb pixel)
{
    return qAbs(qRed(pixel) - 0xF3) < 12 && qAbs(qGreen(pixel) - 0xD2) < 12 && qAbs(qBlue(pixel) - 0x9F) < 12;
}

// Rows [top, bottom) of the image that hold a pixel passing the test: their count from the first
// such row to the last, or 0.
int extent(const QImage &image, bool (*test)(QRgb), int top = 0, int bottom = -1)
{
    if (bottom < 0 || bottom > image.height())
        bottom = image.height();
    int first = -1;
    int last = -1;
    for (int y = std::max(0, top); y < bottom; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (test(image.pixel(x, y))) {
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
        }
    }
    return first < 0 ? 0 : last - first + 1;
}

// How wide the pixels that pass test spread between rows top and bottom.
int breadth(const QImage &image, bool (*test)(QRgb), int top, int bottom)
{
    int left = image.width();
    int right = -1;
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (test(image.pixel(x, y))) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

} // namespace

// One range card in a real view, over fake verses and a temporary settings store.
class ReadingCardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    std::shared_ptr<FakeVerseRepository> m_verses;
    std::unique_ptr<Container> m_container;
    std::shared_ptr<FakeUrlOpener> m_opener;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *show(const Range &r, const char *qml = kCardQml)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        attachContainer(*m_container, *m_view->engine());
        QQmlComponent component(m_view->engine());
        component.setData(qml, QUrl(QStringLiteral("qrc:/reading_card_test.qml")));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("card"), QVariant::fromValue(RangeCard::of(r))}}));
        if (!root)
            qWarning() << component.errors();
        m_view->setContent(QUrl(), &component, root);
        if (root)
            m_view->resize(root->size().toSize());
        m_view->show();
        return root;
    }

    static QList<QQuickItem *> all(QQuickItem *from, const QString &name) { return quick_items::all(from, name); }
    static QQuickItem *one(QQuickItem *from, const QString &name) { return quick_items::first(from, name); }
    static qreal sceneY(QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); }
    static qreal fontSize(QQuickItem *item) { return item->property("font").value<QFont>().pointSizeF(); }

    // The next frame, drawn with every change made so far.
    void settle() { quick_items::settle(m_view.get()); }
    // What the window shows of an item and `margin` above and below it (glyphs may reach outside
    // their text item).
    QImage shotOf(QQuickItem *item, qreal margin = 0)
    {
        settle();
        const QRectF area = item->mapRectToScene(QRectF(0, -margin, item->width(), item->height() + 2 * margin));
        const qreal ratio = m_view->devicePixelRatio();
        return m_view->grabWindow().copy(QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect());
    }
    // A point of the text item that lies on the link to this address, if any.
    static std::optional<QPointF> pointOnLink(QQuickItem *text, const QString &href)
    {
        for (qreal y = 1; y < text->height(); y += 2) {
            for (qreal x = 1; x < text->width(); x += 2) {
                QString link;
                QMetaObject::invokeMethod(text, "linkAt", Q_RETURN_ARG(QString, link), Q_ARG(qreal, x),
                                          Q_ARG(qreal, y));
                if (link == href)
                    return QPointF(x, y);
            }
        }
        return std::nullopt;
    }

private slots:
    void initTestCase() { prepareAppearance(); }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_verses = std::make_shared<FakeVerseRepository>();
        m_verses->addRange(7, 2, 1, 3);
        auto verses = m_verses;
        m_opener = std::make_shared<FakeUrlOpener>();
        auto opener = m_opener;
        const QString settings = m_env->home() + QStringLiteral("/settings.json");
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(audioPlayerServiceProvider, [](Container &) { return std::make_shared<FakeAudioPlayer>(); }),
            override(recitationCacheProvider, [](Container &) { return std::make_shared<FakeRecitationCache>(); }),
            override(urlOpenerProvider, [opener](Container &) { return opener; }),
            override(storageServiceProvider,
                     [settings](Container &) { return std::make_shared<StorageService>(settings); }),
        });
        await(m_container->read(localizationProvider).initialize());
        await(m_container->read(storageServiceProvider).initialize());
    }

    void cleanup()
    {
        m_view.reset();
        m_container.reset();
        m_env.reset();
    }

    void sectionsInTheirOrder_data()
    {
        QTest::addColumn<Text>("text");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("explanation only")
            << Text{.subject = s("s"), .explanation = s("e")} << QStringList{s("【注释】")};
        QTest::newRow("all three") << Text{.subject = s("s"),
                                           .translation = s("t"),
                                           .meaning = s("m"),
                                           .explanation = s("e")}
                                   << QStringList{s("【译文】"), s("【注释】")};
    }

    // The verses panel, then each section present, then the action row.
    void sectionsInTheirOrder()
    {
        QFETCH(Text, text);
        QFETCH(QStringList, titles);
        QQuickItem *root = show(range(7, text));
        QVERIFY(root);
        const auto sections = all(root, QStringLiteral("informationSection"));
        QCOMPARE(sections.size(), text.meaning ? titles.size() + 1 : titles.size());
        QStringList shownTitles;
        for (QQuickItem *title : all(root, QStringLiteral("sectionTitleText")))
            shownTitles << title->property("text").toString();
        QCOMPARE(shownTitles, titles);
        QQuickItem *panel = one(root, QStringLiteral("versesPanel"));
        QQuickItem *warning = one(root, QStringLiteral("warningButton"));
        QVERIFY(panel && warning && one(root, QStringLiteral("shareButton")));
        QTRY_VERIFY(panel->height() > 0);
        qreal y = sceneY(panel) + panel->height();
        for (QQuickItem *section : sections) {
            QVERIFY(sceneY(section) >= y);
            y = sceneY(section) + section->height();
        }
        QVERIFY(sceneY(warning) >= y);
        // The meaning has no title label.
        if (text.meaning)
            QVERIFY(!one(sections.last(), QStringLiteral("sectionTitle")));
        // The verses of the range are shown.
        QTRY_VERIFY(one(root, QStringLiteral("versesParagraph"))->property("text").toString().contains(s("آية 3")));
    }

    // Measured against one line of the same text: the escaped CR LF breaks the line, a lone backslash
    // just disappears.
    void escapedLineBreakShowsTwoLines()
    {
        const auto contentHeight = [this](const QString &stored) {
            QQuickItem *root = show(range(7, Text{.subject = s("s"), .translation = stored}));
            QQuickItem *content = one(root, QStringLiteral("sectionContent"));
            return content ? content->height() : -1.0;
        };
        const qreal oneLine = contentHeight(s("A"));
        QVERIFY(oneLine > 0);
        const qreal twoLines = contentHeight(s("A\\r\\nB"));
        // The second line sits one line height (1.8 times the body size) below the first.
        QQuickItem *content = one(m_view->rootObject(), QStringLiteral("sectionContent"));
        const qreal lineHeight = content->property("lineHeight").toReal();
        QCOMPARE(lineHeight, m_view->rootObject()->property("bodySize").toReal() * 1.8);
        QVERIFY2(qAbs(twoLines - oneLine - lineHeight) < 0.1, qPrintable(QString::number(twoLines - oneLine)));
        QCOMPARE(contentHeight(s("A\\B")), oneLine);
        content = one(m_view->rootObject(), QStringLiteral("sectionContent"));
        QVERIFY(!content->property("text").toString().contains(QLatin1Char('\\')));
        QCOMPARE(content->property("horizontalAlignment").toInt(), int(Qt::AlignJustify));
    }

    // A long text's whole and blocks given to a test page of its own, shown at `size`; null when the
    // page cannot be made (the reason is printed).
    QQuickItem *showBlocks(const char *qml, const QString &stored, const QList<RangeCard::Block> &blocks, QSize size)
    {
        m_view = std::make_unique<QQuickView>();
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        attachContainer(*m_container, *m_view->engine());
        auto *component = new QQmlComponent(m_view->engine(), m_view.get());
        component->setData(qml, QUrl(QStringLiteral("qrc:/reading_card_long_text_test.qml")));
        const QVariantMap card{{s("html"), RangeCard::sectionHtml(stored)}, {s("blocks"), QVariant::fromValue(blocks)}};
        auto *root = qobject_cast<QQuickItem *>(component->createWithInitialProperties({{s("card"), card}}));
        if (!root) {
            qWarning().noquote() << component->errorString();
            return nullptr;
        }
        m_view->setContent(QUrl(), component, root);
        m_view->resize(size);
        m_view->show();
        return root;
    }

    // A long commentary is drawn in blocks, the first at once and the rest a little later; once all
    // are there, they take the height the one text takes, paragraph spacing and line heights alike.
    void longTextInBlocksTakesTheHeightOfOneText_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("paragraphs")
            << (s("<p>") + s("注释的一段文字，用来检验很长的解释。").repeated(14) + s("</p>")).repeated(60);
        QTest::newRow("escaped line breaks")
            << (s("注释的一段文字，用来检验很长的解释。").repeated(14) + s("\\r\\n")).repeated(60);
    }
    void longTextInBlocksTakesTheHeightOfOneText()
    {
        QFETCH(QString, stored);
        const QList<RangeCard::Block> blocks = RangeCard::sectionBlocks(stored);
        QVERIFY(blocks.size() > 3);
        QQuickItem *root = showBlocks(kWholeAndBlocksQml, stored, blocks, QSize(700, 900));
        QVERIFY(root);
        QQuickItem *whole = one(root, s("whole"));
        QQuickItem *inBlocks = one(root, s("inBlocks"));
        QTRY_COMPARE(all(inBlocks, s("sectionContentMore")).size(), blocks.size() - 1);
        QVERIFY(one(inBlocks, s("sectionContent"))->height() < whole->height() / 3);
        // Each block rounds its height to whole pixels and its last line's to the font's: at most a
        // pixel and a half apart per cut, against a line height of some 29.
        const qreal cuts = blocks.size() - 1;
        QTRY_VERIFY2(qAbs(inBlocks->height() - whole->height()) <= 1.5 * cuts,
                     qPrintable(QStringLiteral("%1 against %2").arg(inBlocks->height()).arg(whole->height())));
    }

    void subjectLosesItsMarkup()
    {
        QQuickItem *root = show(range(7, Text{.subject = s("<b>bold</b> 第2章「黄牛」")}));
        QCOMPARE(one(root, QStringLiteral("subjectText"))->property("text").toString(), s("BOLD 第2章「黄牛」"));
        QVERIFY(one(root, QStringLiteral("subjectButton"))->width() <= 310);
    }

    // A range without a subject line still has a button to open it by itself.
    void rangeWithoutSubjectShowsItsVerseSpan()
    {
        QQuickItem *root = show(range(7, Text{.translation = s("t")}));
        QCOMPARE(one(root, QStringLiteral("subjectText"))->property("text").toString(), s("2:1-3"));
    }

    // Only the blocks near the window are drawn; wherever the page is taken, and back again, the
    // window shows its text.
    void longTextShowsWhereverItIsScrolled_data()
    {
        QTest::addColumn<QList<double>>("shares");
        QTest::newRow("the middle") << QList<double>{0.5};
        QTest::newRow("the end") << QList<double>{1};
        QTest::newRow("the start after the end") << QList<double>{1, 0};
        QTest::newRow("down in steps") << QList<double>{0.2, 0.4, 0.6, 0.8};
    }
    void longTextShowsWhereverItIsScrolled()
    {
        QFETCH(QList<double>, shares);
        const QString stored =
            (s("<p>") + s("注释的一段文字，用来检验很长的解释。").repeated(14) + s("</p>")).repeated(60);
        const QList<RangeCard::Block> blocks = RangeCard::sectionBlocks(stored);
        QVERIFY(blocks.size() > 3);
        QQuickItem *root = showBlocks(kScrolledBlocksQml, stored, blocks, QSize(700, 600));
        QVERIFY(root);
        QQuickItem *inBlocks = one(root, s("inBlocks"));
        QTRY_COMPARE(all(inBlocks, s("sectionContentMore")).size(), blocks.size() - 1);
        QTRY_VERIFY(root->property("contentHeight").toReal() > 10 * root->height());
        for (const double share : shares) {
            root->setProperty("contentY", share * (root->property("contentHeight").toReal() - root->height()));
            settle();
            // Lines of ink, with their spacing, from the window's top to its bottom.
            const QImage shot = m_view->grabWindow();
            const int inked = extent(shot, isInk);
            QVERIFY2(inked > shot.height() * 0.9,
                     qPrintable(QStringLiteral("at %1 of the page, ink over %2 of %3 rows")
                                    .arg(share)
                                    .arg(inked)
                                    .arg(shot.height())));
        }
    }

    void largerTextEnlargesContentsOnly()
    {
        QQuickItem *root = show(range(7, Text{.subject = s("s"), .translation = s("t")}));
        QQuickItem *content = one(root, QStringLiteral("sectionContent"));
        QQuickItem *title = one(root, QStringLiteral("sectionTitleText"));
        QQuickItem *subject = one(root, QStringLiteral("subjectText"));
        QQuickItem *verses = one(root, QStringLiteral("versesParagraph"));
        QTRY_VERIFY(verses->property("text").toString().contains(s("آية")));
        const qreal contentBefore = fontSize(content);
        const qreal titleBefore = fontSize(title);
        const qreal subjectBefore = fontSize(subject);
        QVERIFY(contentBefore > 0 && titleBefore > 0 && subjectBefore > 0);
        const QString versesBefore = verses->property("text").toString();

        await(m_container->read(fontSizeProvider).setFontSize(1.4));
        QCOMPARE(fontSize(content), contentBefore * 1.4);
        QCOMPARE(fontSize(title), titleBefore);
        QCOMPARE(fontSize(subject), subjectBefore);
        QVERIFY(verses->property("text").toString() != versesBefore); // the verse size follows too
    }

    void arabicVersesFollowTheTextSize_data()
    {
        QTest::addColumn<double>("multiplier");
        QTest::newRow("-3x") << 0.7;
        QTest::newRow("1x") << 1.0;
        QTest::newRow("+3x") << 1.4;
    }

    // The glyphs of a verse in the card stand as tall as the same text in the sheet's preview.
    void arabicVersesFollowTheTextSize()
    {
        QFETCH(double, multiplier);
        // Verse 2: no invocation line above it.
        m_verses->addRange(8, 2, 2, 2, FontSizeNotifier::invocation());
        await(m_container->read(fontSizeProvider).setFontSize(multiplier));
        QQuickItem *root = show(range(8, Text{.subject = s("s")}), kCardAndPreviewQml);
        QVERIFY(root);
        QQuickItem *verses = one(root, QStringLiteral("versesParagraph"));
        QQuickItem *preview = one(root, QStringLiteral("previewArabic"));
        QVERIFY(verses && preview);
        QTRY_VERIFY(verses->property("text").toString().contains(FontSizeNotifier::invocation()));
        const int inCard = extent(shotOf(one(root, QStringLiteral("versesBox"))), isInk);
        const int inPreview = extent(shotOf(preview, 10), isInk);
        QVERIFY(!TestEnvironment::saveImage(
                     m_view->grabWindow(),
                     QStringLiteral("card_beside_preview_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())))
                     .isEmpty());
        QVERIFY(inPreview > 0);
        const QString sizes = QStringLiteral("card %1, preview %2").arg(inCard).arg(inPreview);
        QVERIFY2(qAbs(inCard - inPreview) <= std::max(1.0, 0.06 * inPreview), qPrintable(sizes));
    }

    // Narrowed a little at a time, the card never leaves a verse's number alone on a line: with the
    // verse and its number on the recitation highlight, every line with text on it has the highlight
    // wider than the number alone.
    void verseNumberNeverStartsALine()
    {
        const QString invocation = FontSizeNotifier::invocation();
        m_verses->addRange(8, 2, 2, 2, invocation + QLatin1Char(' ') + invocation + QLatin1Char(' ') + invocation);
        QQuickItem *root = show(range(8, Text{.subject = s("s")}));
        QVERIFY(root);
        QQuickItem *card = one(root, QStringLiteral("card"));
        QQuickItem *verses = one(root, QStringLiteral("versesParagraph"));
        QTRY_VERIFY(verses->property("text").toString().contains(invocation));
        await(m_container->read(audioPlayerProvider).play(8));
        QTRY_VERIFY(verses->property("text").toString().contains(QStringLiteral("background-color:#f3d29f")));
        const qreal verseSize = one(root, QStringLiteral("versesPanel"))->property("verseSize").toReal();
        const int lineHeight = qRound(2 * verseSize);
        QVERIFY(lineHeight > 0);
        QFont hafs(QStringLiteral("hafs"));
        hafs.setPixelSize(qRound(verseSize));
        // The verse's number ("٢" after a no-break space), as wide as it is drawn.
        const qreal numberWidth = QFontMetricsF(hafs).horizontalAdvance(QString(QChar(0x00A0)) + QChar(0x0662));
        // Lines are lineHeight apart; the glyphs may reach a little outside the text item.
        const int margin = 8;
        for (int width = 150; width <= 460; width += 2) {
            card->setWidth(width);
            const QImage shot = shotOf(verses, margin);
            const int lines = int(std::ceil(verses->height() / lineHeight));
            QVERIFY(lines >= 2);
            for (int line = 0; line < lines; ++line) {
                const int top = line == 0 ? 0 : margin + line * lineHeight;
                const int bottom = line == lines - 1 ? shot.height() : margin + (line + 1) * lineHeight;
                if (extent(shot, isInk, top, bottom) == 0)
                    continue;
                // The highlight of the line above reaches a few rows into this one.
                QVERIFY2(
                    extent(shot, isHighlight, top, bottom) > lineHeight / 2
                        && breadth(shot, isHighlight, top + lineHeight / 4, bottom - lineHeight / 4) > 2 * numberWidth,
                    qPrintable(QStringLiteral("at width %1 line %2 holds only the number").arg(width).arg(line + 1)));
            }
        }
    }

    void linksInCommentaryOpenInTheBrowser_data()
    {
        QTest::addColumn<QString>("href");
        QTest::addColumn<QStringList>("opened");
        QTest::newRow("https") << s("https://example.org/tafsir?s=2")
                               << QStringList{s("https://example.org/tafsir?s=2")};
        QTest::newRow("http") << s("http://example.org/") << QStringList{s("http://example.org/")};
        QTest::newRow("mailto") << s("mailto:reader@example.org") << QStringList{s("mailto:reader@example.org")};
        QTest::newRow("script") << s("javascript:alert(1)") << QStringList{};
        QTest::newRow("file") << s("file:///etc/hosts") << QStringList{};
        QTest::newRow("relative") << s("/app/range/3") << QStringList{};
    }

    // A click on a link of the translation reaches the URL opener, for web and mail addresses only.
    void linksInCommentaryOpenInTheBrowser()
    {
        QFETCH(QString, href);
        QFETCH(QStringList, opened);
        const QString html = s("见<a href=\"%1\">此处</a>。").arg(href.toHtmlEscaped());
        QQuickItem *root = show(range(7, Text{.subject = s("s"), .translation = html}));
        QVERIFY(root && QTest::qWaitForWindowExposed(m_view.get()));
        QQuickItem *content = one(root, QStringLiteral("sectionContent"));
        QVERIFY(content);
        const std::optional<QPointF> point = pointOnLink(content, href);
        QVERIFY(point);
        QSignalSpy clicked(content, SIGNAL(linkActivated(QString)));
        QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, content->mapToScene(*point).toPoint());
        QTRY_COMPARE(clicked.count(), 1);
        QCOMPARE(m_opener->opened, opened);
    }

    // The keyboard reaches the verses: the arrows move a ring from verse to verse (right to left),
    // Enter recites from the verse in the ring, and a click on a verse recites from that one.
    void verseChosenByKeyboardOrClickIsRecited()
    {
        QQuickItem *root = show(range(7, Text{.subject = s("s")}));
        QVERIFY(root);
        QQuickItem *verses = one(root, QStringLiteral("versesParagraph"));
        QTRY_VERIFY(verses->property("text").toString().contains(s("آية 3")));
        AudioPlayerProvider &recitation = m_container->read(audioPlayerProvider);
        m_view->requestActivate();
        verses->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(verses->hasActiveFocus());
        QQuickItem *ring = one(root, QStringLiteral("verseFocus"));
        QVERIFY(ring);
        QTRY_VERIFY(ring->isVisible());
        settle();
        const QRectF first = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QTest::keyClick(m_view.get(), Qt::Key_Left);
        QTest::keyClick(m_view.get(), Qt::Key_Left); // no fourth verse: stays on the third
        settle();
        const QRectF third = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        QVERIFY(third != first);
        QTest::keyClick(m_view.get(), Qt::Key_Return);
        QTRY_COMPARE(recitation.currentVerseNumber(), 3);
        QCOMPARE(recitation.currentRangeId(), 7);
        QTest::keyClick(m_view.get(), Qt::Key_Right);
        QTest::keyClick(m_view.get(), Qt::Key_Enter);
        QTRY_COMPARE(recitation.currentVerseNumber(), 2);

        // A click in a verse's box (where the ring stood on it) recites from that verse.
        for (const auto &[box, order] : {std::pair{third, 3}, std::pair{first, 1}}) {
            const QPoint inVerse = box.center().toPoint();
            QTest::mouseMove(m_view.get(), inVerse - QPoint(10, 5));
            QTest::mouseMove(m_view.get(), inVerse);
            QTRY_VERIFY(one(verses, QStringLiteral("selectableText"))); // made once the pointer comes over the verses
            settle();
            QTest::mouseClick(m_view.get(), Qt::LeftButton, {}, inVerse);
            QTRY_COMPARE(recitation.currentVerseNumber(), order);
            // The recited verse's own box is the one clicked.
            QQuickItem *recited = one(root, QStringLiteral("recitedVerse"));
            QVERIFY(recited);
            QTRY_VERIFY(recited->mapRectToScene(QRectF(0, 0, recited->width(), recited->height())).contains(inVerse));
            QTest::qWait(500); // two clicks apart, not a double-click
        }
    }

    // Opened by going to a verse, the card shows that verse on the highlight, which then fades away.
    void spotlitVerseFades()
    {
        QQuickItem *root = show(range(7, Text{.subject = s("s")}), kSpotlitCardQml);
        QVERIFY(root);
        QQuickItem *verses = one(root, QStringLiteral("versesParagraph"));
        const QString spotlit = QStringLiteral("background-color:#fff3d29f;\">") + s("آية 2");
        QTRY_VERIFY(verses->property("text").toString().contains(spotlit));
        // The verse and its number.
        QCOMPARE(verses->property("text").toString().count(QStringLiteral("background-color")), 2);
        QVERIFY(extent(shotOf(verses), isHighlight) > 0);
        QTRY_VERIFY_WITH_TIMEOUT(!verses->property("text").toString().contains(QStringLiteral("background-color")),
                                 15000);
        QCOMPARE(extent(shotOf(verses), isHighlight), 0);
    }
};

QTEST_MAIN(ReadingCardTest)
#include "reading_card_test.moc"
