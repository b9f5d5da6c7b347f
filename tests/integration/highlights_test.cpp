// The reader's highlights in a card's text: drawn into its HTML where they stand, kept in the study
// file, and found again by their quote when the text or the ranges changed.
#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "core/services/sqlite_connection.h"
#include "core/services/storage_service.h"
#include "features/settings/presentation/providers/script_provider.h"
#include "features/study/data/study_store.h"
#include "features/study/data/text_quote_anchor.h"
#include "features/study/domain/highlight_markup.h"
#include "features/study/presentation/components/section_highlights.h"
#include "features/study/presentation/providers/highlights_provider.h"
#include "support/coro_test.h"

#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace mirvale;

namespace {

QString s(const char *utf8) { return QString::fromUtf8(utf8); }

const QList<QColor> kColours{QColor(0xFF, 0xE6, 0x80), QColor(0xC4, 0xEB, 0xB8), QColor(0xC2, 0xDC, 0xF7),
                             QColor(0xF8, 0xC8, 0xD6)};

// The background the renderer gives each character of the text, as one letter per character:
// '.' for none, 'a'… for the colours above.
QString backgrounds(const QString &html)
{
    QTextDocument document;
    document.setHtml(html);
    QString out;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (block != document.begin())
            out += QLatin1Char('|');
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QBrush brush = fragment.charFormat().background();
            QChar letter = QLatin1Char('.');
            if (brush.style() != Qt::NoBrush)
                letter = QChar(char16_t(u'a' + std::max<qsizetype>(0, kColours.indexOf(brush.color()))));
            for (const QChar c : fragment.text())
                out += c == QChar::LineSeparator ? QChar(u'/') : letter;
        }
    }
    return out;
}

RangeCard range(int chapter, int from, int to)
{
    return {.chapterNumber = chapter, .fromVerseNumber = from, .toVerseNumber = to};
}

} // namespace

class HighlightsTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Container> m_container;

    void start()
    {
        const QString file = m_home.filePath("study.db");
        const QString settings = m_home.filePath("settings.json");
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(studyStoreProvider, [file](Container &) { return std::make_shared<StudyStore>(file); }),
            override(storageServiceProvider,
                     [settings](Container &) { return std::make_shared<StorageService>(settings); })});
    }

    void restart()
    {
        m_container->read(highlightShelfProvider).flush();
        m_container.reset();
        start();
        // The shelf reads the file on its thread; a first read brings it in.
        QTRY_VERIFY(ready());
    }

    bool ready()
    {
        m_container->read(highlightShelfProvider).flush();
        QCoreApplication::processEvents();
        return true;
    }

    std::unique_ptr<SectionHighlights> section(const RangeCard &card, const QString &kind, const QStringList &sources)
    {
        auto element = std::make_unique<SectionHighlights>();
        element->setRange(card);
        element->setSection(kind);
        element->setSources(sources);
        element->setColours(kColours);
        element->setContainer(m_container.get());
        return element;
    }

private slots:
    void init()
    {
        QFile::remove(m_home.filePath("study.db"));
        QDir(m_home.filePath("study.db-journal")).removeRecursively();
        start();
    }
    void cleanup() { m_container.reset(); }

    // Each span's characters take its colour as the renderer reads the HTML, whatever markup lies
    // in or around them; the text itself stays as it was.
    void drawnWhereTheyStand_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QList<int>>("spans"); // start, end, colour, …
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << s("<div>真主至仁至慈</div>") << QList<int>{2, 4, 0} << s("..aa..");
        QTest::newRow("across a line break") << s("<div>奉真主<br />之名</div>") << QList<int>{1, 6, 1} << s(".bb/bb");
        QTest::newRow("over a link and an entity")
            << s("<div>看<a href='x'>这里</a>&amp;那里</div>") << QList<int>{0, 4, 2} << s("cccc..");
        QTest::newRow("across paragraphs")
            << s("<div><p>第一段</p><p>第二段</p></div>") << QList<int>{2, 5, 3} << s("..d|d..");
        QTest::newRow("folded white space") << s("<div>  一  二 </div>") << QList<int>{0, 3, 0} << s("aaa.");
        QTest::newRow("two, the later on top")
            << s("<div>一二三四五六</div>") << QList<int>{0, 4, 0, 2, 6, 1} << s("aabbbb");
        QTest::newRow("none") << s("<div>一二三</div>") << QList<int>{} << s("...");
    }
    void drawnWhereTheyStand()
    {
        QFETCH(QString, html);
        QFETCH(QList<int>, spans);
        QFETCH(QString, expected);
        QList<HighlightMarkup::Span> list;
        for (qsizetype i = 0; i + 2 < spans.size(); i += 3)
            list.append({spans[i], spans[i + 1], kColours.at(spans[i + 2])});
        const QString marked = HighlightMarkup::marked(html, list);
        QCOMPARE(HighlightMarkup::plainText(marked), HighlightMarkup::plainText(html));
        QCOMPARE(backgrounds(marked), expected);
    }

    // A passage chosen in one block of a long section is drawn there, kept, and found again after a
    // restart, after text was added before it and when the ranges were cut anew around its verse; a
    // passage whose words were rewritten is no longer drawn, but stays in the file.
    void foundAgain_data()
    {
        QTest::addColumn<RangeCard>("card");
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<QString>("expected"); // the second block's backgrounds
        QTest::addColumn<int>("count");
        const QString first = s("<div>第一块的文字。</div>");
        const QString second = s("<div>信士们啊！你们应当敬畏。</div>");
        QTest::newRow("as it was") << range(2, 1, 5) << QStringList{first, second} << s(".....bbbbbb.") << 1;
        QTest::newRow("text added before it")
            << range(2, 1, 5) << QStringList{first, s("<div>【新】信士们啊！你们应当敬畏。</div>")}
            << s("........bbbbbb.") << 1;
        QTest::newRow("ranges cut anew") << range(2, 1, 2) << QStringList{first, second} << s(".....bbbbbb.") << 1;
        QTest::newRow("its words rewritten")
            << range(2, 1, 5) << QStringList{first, s("<div>信士们啊！你们要说正话。</div>")} << s("............") << 0;
        QTest::newRow("another range") << range(2, 6, 9) << QStringList{first, second} << s("............") << 0;
    }
    void foundAgain()
    {
        QFETCH(RangeCard, card);
        QFETCH(QStringList, sources);
        QFETCH(QString, expected);
        QFETCH(int, count);
        const QStringList before{s("<div>第一块的文字。</div>"), s("<div>信士们啊！你们应当敬畏。</div>")};
        {
            auto made = section(range(2, 1, 5), "explanation", before);
            QVERIFY(made->add(1, 5, 11, 1) > 0);
            QCOMPARE(backgrounds(made->marked().at(1)), s(".....bbbbbb."));
            // The same passage in another section is not this one's.
            auto other = section(range(2, 1, 5), "translation", before);
            QCOMPARE(other->count(), 0);
        }
        restart();
        auto shown = section(card, "explanation", sources);
        QCOMPARE(shown->count(), count);
        QCOMPARE(backgrounds(shown->marked().at(1)), expected);
        QCOMPARE(backgrounds(shown->marked().at(0)), s("......."));
        StudyStore store(m_home.filePath("study.db"));
        QCOMPARE(store.highlights().size(), 1);
        QCOMPARE(store.highlights().first().quote, s("你们应当敬畏"));
    }

    // What a click on a highlight offers: its colour changed, a note put on it, or it removed; each
    // drawn at once and kept in the file.
    void changedAndRemoved()
    {
        const QStringList text{s("<div>你们应当敬畏，应当说正话。</div>")};
        auto shown = section(range(33, 70, 71), "translation", text);
        const int key = shown->add(0, 0, 6, 0);
        QCOMPARE(shown->at(0, 3), key);
        QCOMPARE(shown->at(0, 8), 0);
        shown->setColour(key, 3);
        shown->setNote(key, s("敬畏与正话"));
        QCOMPARE(backgrounds(shown->marked().at(0)), s("dddddd......."));
        restart();
        shown = section(range(33, 70, 71), "translation", text);
        const int again = shown->at(0, 0);
        QVERIFY(again > 0);
        QCOMPARE(shown->colourOf(again), 3);
        QCOMPARE(shown->noteOf(again), s("敬畏与正话"));
        shown->remove(again);
        QCOMPARE(shown->count(), 0);
        QCOMPARE(backgrounds(shown->marked().at(0)), s("............."));
        restart();
        QCOMPARE(StudyStore(m_home.filePath("study.db")).highlights().size(), 0);
    }

    void aRefusedHighlightIsToldAndNotShown_data()
    {
        QTest::addColumn<bool>("besideAKeptOne");
        QTest::newRow("alone") << false;
        QTest::newRow("beside a kept one") << true;
    }
    // The file refuses the write (its journal cannot be made beside it): the reader is told in a
    // toast, and the passage is not drawn as highlighted, now or at the next start.
    void aRefusedHighlightIsToldAndNotShown()
    {
        QFETCH(bool, besideAKeptOne);
        await(m_container->read(localizationProvider).initialize());
        const QStringList text{s("<div>你们应当敬畏，应当说正话。</div>")};
        auto shown = section(range(33, 70, 71), "translation", text);
        const QString kept = besideAKeptOne ? s("dddddd") : s("......");
        if (besideAKeptOne)
            QVERIFY(shown->add(0, 0, 6, 3) > 0);
        // Nothing of the file's own making (its first open included) still under way.
        QVERIFY(ready());
        const QString blocker = m_home.filePath("study.db-journal");
        QVERIFY(QDir().mkpath(blocker));
        QVERIFY(shown->add(0, 7, 9, 0) > 0);
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        QTRY_VERIFY(toasts->text().startsWith(s("标注未能保存")));
        QCOMPARE(shown->count(), besideAKeptOne ? 1 : 0);
        QCOMPARE(backgrounds(shown->marked().at(0)), kept + s("......."));
        QVERIFY(QDir(blocker).removeRecursively());
        restart();
        shown = section(range(33, 70, 71), "translation", text);
        QCOMPARE(backgrounds(shown->marked().at(0)), kept + s("......."));
        QCOMPARE(StudyStore(m_home.filePath("study.db")).highlights().size(), besideAKeptOne ? 1 : 0);
    }

    void aRefusedChangeIsToldAndTakenBack_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("said");
        QTest::newRow("colour") << QStringLiteral("colour") << s("标注的更改未能保存：标注保持原样");
        QTest::newRow("note") << QStringLiteral("note") << s("标注的更改未能保存：标注保持原样");
        QTest::newRow("removal") << QStringLiteral("removal") << s("标注未能删除：标注仍在原处");
    }
    // The file refuses a change (its journal cannot be made beside it): the reader is told and the
    // highlight drawn as the file holds it; once the file takes writes again, the next change is kept.
    void aRefusedChangeIsToldAndTakenBack()
    {
        QFETCH(QString, change);
        QFETCH(QString, said);
        await(m_container->read(localizationProvider).initialize());
        const QStringList text{s("<div>你们应当敬畏，应当说正话。</div>")};
        auto shown = section(range(33, 70, 71), "translation", text);
        const int key = shown->add(0, 0, 6, 0);
        QVERIFY(key > 0);
        shown->setNote(key, s("原来的笔记"));
        QVERIFY(ready());
        const QString blocker = m_home.filePath("study.db-journal");
        QVERIFY(QDir().mkpath(blocker));
        if (change == QLatin1String("colour"))
            shown->setColour(key, 2);
        else if (change == QLatin1String("note"))
            shown->setNote(key, s("新的笔记"));
        else
            shown->remove(key);
        ToastController *toasts = m_container->read(contextServiceProvider).toasts();
        QTRY_COMPARE(toasts->text(), said);
        QCOMPARE(shown->count(), 1);
        QCOMPARE(backgrounds(shown->marked().at(0)), s("aaaaaa......."));
        const int again = shown->at(0, 0);
        QCOMPARE(shown->colourOf(again), 0);
        QCOMPARE(shown->noteOf(again), s("原来的笔记"));

        QVERIFY(QDir(blocker).removeRecursively());
        shown->setColour(again, 3);
        QVERIFY(ready());
        QCOMPARE(backgrounds(shown->marked().at(0)), s("dddddd......."));
        const QList<Highlight> stored = StudyStore(m_home.filePath("study.db")).highlights();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().colour, 3);
        QCOMPARE(stored.first().note, s("原来的笔记"));
    }

    // After a content update each highlight is looked for in its section of the new card: found
    // where its quote stands now, gone when the quote, the section or the range's text is gone.
    void lookedForInTheNewContent_data()
    {
        QTest::addColumn<QList<RangeSection>>("sections");
        QTest::addColumn<bool>("traditional"); // shown in traditional characters
        QTest::addColumn<int>("found");        // -1: gone
        const QString before = s("信士们啊！你们应当敬畏。");
        const auto section = [](const char *kind, const QString &html) {
            return RangeSection{.html = html, .kind = QLatin1String(kind)};
        };
        const QList<RangeSection> longBlocks{
            {.blocks = {{.html = s("<div>前一块。</div>")}, {.html = "<div>" + before + "</div>"}},
             .kind = "explanation"}};
        QTest::newRow("as it was") << QList<RangeSection>{section("explanation", "<div>" + before + "</div>")} << false
                                   << 5;
        QTest::newRow("moved by text before it")
            << QList<RangeSection>{section("translation", s("<div>你们应当敬畏</div>")),
                                   section("explanation", s("<div>【新】<br />信士们啊！你们应当敬畏。</div>"))}
            << false << 9;
        QTest::newRow("in long blocks") << longBlocks << false << 10;
        QTest::newRow("shown in traditional characters")
            << QList<RangeSection>{section("explanation", s("<div>信士們啊！你們應當敬畏。</div>"))} << true << 5;
        QTest::newRow("traditional characters, not shown so")
            << QList<RangeSection>{section("explanation", s("<div>信士們啊！你們應當敬畏。</div>"))} << false << -1;
        QTest::newRow("the sentence rewritten")
            << QList<RangeSection>{section("explanation", s("<div>信士们啊！你们要说正话。</div>"))} << false << -1;
        QTest::newRow("only in another section")
            << QList<RangeSection>{section("translation", "<div>" + before + "</div>")} << false << -1;
        QTest::newRow("no card") << QList<RangeSection>{} << false << -1;
    }
    void lookedForInTheNewContent()
    {
        QFETCH(QList<RangeSection>, sections);
        QFETCH(bool, traditional);
        QFETCH(int, found);
        ScriptNotifier script(*m_container, traditional ? ChineseDisplay::Taiwan : ChineseDisplay::Simplified);
        const QString before = s("信士们啊！你们应当敬畏。");
        const TextQuoteAnchor anchor = TextQuoteAnchor::of(before, 5, 11);
        Highlight h;
        h.id = 7;
        h.section = Highlight::Section::Explanation;
        h.quote = anchor.quote;
        h.prefix = anchor.prefix;
        h.suffix = anchor.suffix;
        h.start = 5;
        const StudyStore::HighlightCheck check = HighlightShelf::check(h, RangeCard{.sections = sections}, &script);
        QCOMPARE(check.id, qint64(7));
        QCOMPARE(check.start, found < 0 ? std::nullopt : std::optional<qint64>(found));
    }

    // What was found is kept: a gone highlight stays in the file, marked, and is listed as such; a
    // file written before the mark existed gains it and keeps its highlights.
    void aGoneQuoteIsKeptAndMarked()
    {
        const QString path = m_home.filePath("study.db");
        {
            StudyStore store(path);
            Highlight h;
            h.chapterNumber = 2;
            h.fromVerse = 1;
            h.toVerse = 5;
            h.quote = s("应当敬畏");
            h.createdAt = QDateTime::currentDateTimeUtc();
            store.addHighlight(h);
            h.quote = s("应当说正话");
            store.addHighlight(h);
        }
        {
            // As the earlier program wrote it.
            SqliteConnection db;
            db.openExisting(path, SqliteConnection::Access::ReadWrite);
            db.execute("ALTER TABLE highlights DROP COLUMN quote_gone");
            db.execute("ALTER TABLE highlights DROP COLUMN checked_version");
        }
        StudyStore store(path);
        const QList<Highlight> due = store.highlightsToCheck(3);
        QCOMPARE(due.size(), 2);
        store.recordChecks({{due.at(0).id, 4}, {due.at(1).id, std::nullopt}}, 3);
        QCOMPARE(store.highlightsToCheck(3).size(), 0);
        QCOMPARE(store.highlightsToCheck(4).size(), 2);
        QList<bool> gone;
        for (const StudyStore::ListEntry &e : store.studyList({}))
            gone << e.quoteGone;
        QCOMPARE(gone.count(true), 1);
        QCOMPARE(store.highlights().size(), 2);
    }

    // A choice of nothing but white space, or outside the text, makes no highlight.
    void emptyChoiceMakesNone_data()
    {
        QTest::addColumn<int>("block");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::newRow("white space") << 0 << 2 << 3;
        QTest::newRow("nothing") << 0 << 4 << 4;
        QTest::newRow("no such block") << 3 << 0 << 2;
    }
    void emptyChoiceMakesNone()
    {
        QFETCH(int, block);
        QFETCH(int, start);
        QFETCH(int, end);
        auto shown = section(range(1, 1, 7), "meaning", {s("<div>一二 三四</div>")});
        QCOMPARE(shown->add(block, start, end, 0), 0);
        QCOMPARE(shown->count(), 0);
        restart();
        QCOMPARE(StudyStore(m_home.filePath("study.db")).highlights().size(), 0);
    }
};

QTEST_MAIN(HighlightsTest)
#include "highlights_test.moc"
