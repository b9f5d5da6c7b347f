#include "core/container/container.h"
#include "core/platform/audio_player.h"
#include "core/presentation/appearance.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "features/enterpretations/presentation/components/range_card.h"
#include "features/settings/presentation/providers/font_size_provider.h"
#include "support/coro_test.h"
#include "support/fake_audio_player.h"
#include "support/fake_verse_repository.h"
#include "support/test_environment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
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

} // namespace

// One range card in a real view, over fake verses and a temporary settings store.
class ReadingCardTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> m_env;
    std::shared_ptr<FakeVerseRepository> m_verses;
    std::unique_ptr<Container> m_container;
    std::unique_ptr<QQuickView> m_view;

    QQuickItem *show(const Range &r)
    {
        m_view = std::make_unique<QQuickView>();
        m_container->attachTo(m_view->engine());
        m_view->engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(m_view->engine());
        component.setData(kCardQml, QUrl(QStringLiteral("qrc:/reading_card_test.qml")));
        auto *root = qobject_cast<QQuickItem *>(
            component.createWithInitialProperties({{QStringLiteral("card"), RangeCard::toVariant(r)}}));
        if (!root)
            qWarning() << component.errors();
        m_view->setContent(QUrl(), &component, root);
        m_view->resize(700, 1200);
        m_view->show();
        return root;
    }

    static QList<QQuickItem *> all(QQuickItem *from, const QString &name)
    {
        QList<QQuickItem *> found;
        std::function<void(QQuickItem *)> walk = [&](QQuickItem *item) {
            if (item->objectName() == name && item->isVisible())
                found << item;
            for (QQuickItem *child : item->childItems())
                walk(child);
        };
        walk(from);
        return found;
    }
    static QQuickItem *one(QQuickItem *from, const QString &name)
    {
        const auto found = all(from, name);
        return found.isEmpty() ? nullptr : found.first();
    }
    static qreal sceneY(QQuickItem *item) { return item->mapToScene(QPointF(0, 0)).y(); }
    static qreal fontSize(QQuickItem *item) { return item->property("font").value<QFont>().pointSizeF(); }

private slots:
    void initTestCase() { prepareAppearance(); }

    void init()
    {
        m_env = std::make_unique<TestEnvironment>();
        m_verses = std::make_shared<FakeVerseRepository>();
        m_verses->addRange(7, 2, 1, 3);
        auto verses = m_verses;
        const QString settings = m_env->home() + QStringLiteral("/settings.json");
        m_container = std::make_unique<Container>(std::vector<Override>{
            override(verseRepositoryProvider, [verses](Container &) { return verses; }),
            override(audioPlayerServiceProvider, [](Container &) { return std::make_shared<FakeAudioPlayer>(); }),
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
        QTest::newRow("explanation only") << Text{.subject = s("s"), .explanation = s("e")} << QStringList{s("【注释】")};
        QTest::newRow("all three")
            << Text{.subject = s("s"), .translation = s("t"), .meaning = s("m"), .explanation = s("e")}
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
};

QTEST_MAIN(ReadingCardTest)
#include "reading_card_test.moc"
