/*
 * Follows the navigation menu from its table of entries to what each choice does: open an address,
 * share a text, or hold the settings sheet back until the menu has closed. Setup builds a
 * container whose URL opener and share facility are fakes, so a choice ends in a recorded address
 * or text and not in a real browser. The sites come from environment variables set before the
 * first test. Tests that open or share something let the event loop run after choose() before they
 * look at the outcome. The about sheet's size and HTML are checked without a container.
 */
#include "navigation_fakes.h"

#include "core/container/container.h"
#include "core/services/context_service.h"
#include "core/services/localization.h"
#include "features/enterpretations/presentation/components/menu/info_document.h"
#include "features/enterpretations/presentation/components/menu/more_menu_actions.h"
#include "features/enterpretations/presentation/components/menu/web_addresses.h"
#include "support/coro_test.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace mirvale;

namespace {

// What a menu test needs, made afresh in each test so that recorded calls and toasts do not carry
// over. The fakes are shared with the container: a test sets their outcome before choosing and
// reads their records afterwards.
struct Setup
{
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeShareFacility> share = std::make_shared<FakeShareFacility>();
    // Declared last and so destroyed first, while both fakes still exist.
    std::unique_ptr<Container> container;

    Setup()
    {
        // Local copies for the lambdas to capture, so the overrides hold the fakes themselves and
        // do not depend on the address of this Setup.
        auto o = opener;
        auto s = share;
        container = std::make_unique<Container>(
            std::vector<Override>{override(urlOpenerProvider, [o](Container &) { return o; }),
                                  override(shareFacilityProvider, [s](Container &) { return s; })});
        // Awaited to its end here, so titles and toasts are read only after localization has been
        // initialized.
        await(container->read(localizationProvider).initialize());
    }
    // Translates through the same container as the code under test, so expected texts follow
    // whatever language is in use there.
    QString t(const char *key) { return container->read(localizationProvider).translate(QString::fromLatin1(key)); }
};

} // namespace

class NavigationMenuTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("MIRVALE_PRODUCT_SITE", "product.test");
        qputenv("MIRVALE_OWNER_SITE", "owner.test");
        qputenv("MIRVALE_DEVELOPER_SITE", "developer.test");
        qputenv("MIRVALE_CONTACT_EMAIL", "team@product.test");
    }

    void entriesInOrder()
    {
        // The order is part of the contract, because choose() takes a position: the tests below
        // rely on 1 being the settings, 6 the sharing and 8 the mail contact.
        const QStringList keys{"Homepage",  "settings",  "about_app",  "about_tessaro", "tessaro_website", "download",
                               "share_app", "developer", "Contact_us", "bookmarks",     "study_notes"};
        const QList<MoreMenuActions::Entry> &entries = MoreMenuActions::entries();
        // Checked before the loop, since QCOMPARE leaves the function on failure and so keeps the
        // indexing below within the list.
        QCOMPARE(entries.size(), 11);
        for (int i = 0; i < 11; ++i)
            QCOMPARE(QString::fromLatin1(entries[i].titleKey), keys[i]);
        QCOMPARE(QString::fromLatin1(entries[3].image), QStringLiteral("assets/images/tessaro.png"));
        QCOMPARE(QString::fromLatin1(entries[4].image), QStringLiteral("assets/images/tessaro.png"));
        QCOMPARE(QString::fromLatin1(entries[7].image), QStringLiteral("assets/svg/kelvory_icon_black.svg"));
        QCOMPARE(entries[7].imageWidth, 25.0);

        Setup s;
        // Takes a plain pointer into the Setup, so it is declared after it and goes away before
        // it.
        MoreMenuActions actions(s.container.get());
        const QVariantList maps = actions.entryMaps();
        QCOMPARE(maps.size(), 11);
        // The table holds translation keys, while the maps hold the translated titles.
        QCOMPARE(maps[0].toMap().value("title").toString(), s.t("Homepage"));
        QCOMPARE(maps[8].toMap().value("title").toString(), s.t("Contact_us"));
        QCOMPARE(maps[0].toMap().value("icon").toString(), QStringLiteral("home"));
        const QUrl logo = maps[3].toMap().value("image").toUrl();
        // The relative asset path of the table has become a local file URL, and the file must
        // really exist where the test runs.
        QVERIFY(logo.isLocalFile());
        QVERIFY2(QFileInfo::exists(logo.toLocalFile()), qPrintable(logo.toLocalFile()));
        QVERIFY(QFileInfo::exists(maps[7].toMap().value("image").toUrl().toLocalFile()));
    }

    void addresses()
    {
        QCOMPARE(WebAddresses::productSite(), QStringLiteral("https://product.test"));
        QCOMPARE(WebAddresses::ownerArabicHome(), QStringLiteral("https://owner.test/ar"));
        QCOMPARE(WebAddresses::ownerAboutPage(), QStringLiteral("https://owner.test/ar/page/about"));
        QCOMPARE(WebAddresses::developerSite(), QStringLiteral("https://developer.test"));
        // The scheme is raised to https and the closing slash dropped, so a path such as "/ar" can
        // be appended without doubling it.
        QCOMPARE(WebAddresses::secureRoot(QStringLiteral("http://owner.test/")), QStringLiteral("https://owner.test"));
    }

    // What each entry opens in the browser, by its position in the menu.
    void webEntries_data()
    {
        // The index counts from 0, the number in the row's name from 1.
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("address");
        QTest::newRow("1 homepage") << 0 << "https://product.test";
        QTest::newRow("4 about the owner") << 3 << "https://owner.test/ar/page/about";
        QTest::newRow("5 owner's site") << 4 << "https://owner.test/ar";
        QTest::newRow("6 download, same page as 1") << 5 << "https://product.test";
        QTest::newRow("8 developer") << 7 << "https://developer.test";
        QTest::newRow("9 contact by mail") << 8 << "mailto:team@product.test";
    }
    void webEntries()
    {
        QFETCH(int, index);
        QFETCH(QString, address);
        Setup s;
        MoreMenuActions actions(s.container.get());
        actions.choose(index);
        QCoreApplication::processEvents();
        // Compares the whole list, so an address opened twice fails as well.
        QCOMPARE(s.opener->opened, QStringList{address});
        QVERIFY(s.share->texts.isEmpty());
        // Opening an address does not wait for the menu to close; of the entries tested, only the
        // settings do.
        QVERIFY(!actions.waitingForClose());
        QVERIFY2(!s.container->read(contextServiceProvider).toasts()->shown(), "an opened address needs no word");
    }

    // An address the system does not open, declined or for want of a browser or mail program, is
    // told in a toast.
    void addressNotOpenedIsTold_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("openerFails");
        QTest::addColumn<QString>("key");
        // What the toast adds after the translated text: the mail address for the contact entry,
        // nothing for the web entries.
        QTest::addColumn<QString>("after");
        QTest::newRow("homepage declined") << 0 << false << "Link_open_failed" << QString();
        QTest::newRow("owner's site, no browser") << 4 << true << "Link_open_failed" << QString();
        QTest::newRow("developer, no browser") << 7 << true << "Link_open_failed" << QString();
        QTest::newRow("mail declined") << 8 << false << "Mail_open_failed"
                                       << "team@product.test";
        QTest::newRow("no mail program") << 8 << true << "Mail_open_failed"
                                         << "team@product.test";
    }
    void addressNotOpenedIsTold()
    {
        QFETCH(int, index);
        QFETCH(bool, openerFails);
        QFETCH(QString, key);
        QFETCH(QString, after);
        Setup s;
        // Declining and failing are two different outcomes of the fake, but the reader must get
        // the same message for both.
        s.opener->outcome = openerFails ? FakeUrlOpener::Outcome::OpenerFails : FakeUrlOpener::Outcome::Decline;
        MoreMenuActions actions(s.container.get());
        actions.choose(index);
        QCoreApplication::processEvents();
        // The attempt is recorded even though it fails, and it is not repeated.
        QCOMPARE(s.opener->opened.size(), 1);
        ToastController *toasts = s.container->read(contextServiceProvider).toasts();
        QVERIFY(toasts->shown());
        // Guards the comparison below, which would also hold if both sides were merely the
        // untranslated key.
        QVERIFY(s.t(key.toLatin1().constData()) != key); // translated
        QCOMPARE(toasts->text(), s.t(key.toLatin1().constData()) + after);
    }

    // The product's address after the translated text, a full stop and CR LF, anchored across the
    // window's width; the reader is told that it went to the clipboard.
    void shareApp()
    {
        Setup s;
        MoreMenuActions actions(s.container.get());
        // Only the width shows in the result: the origin is a strip 1280 wide and 1 high at the
        // top left, and the height of 720 plays no part.
        actions.setWindowSize(QSizeF(1280, 720));
        actions.choose(6);
        QCoreApplication::processEvents();
        // Written out in full here, so the builder function and the text that was really shared
        // are both held to the same literal ending.
        const QString expected = s.t("share_text") + QStringLiteral(".\r\nhttps://product.test");
        QCOMPARE(MoreMenuActions::shareAppText(s.t("share_text")), expected);
        QCOMPARE(s.share->texts, QStringList{expected});
        QCOMPARE(s.share->origins.first(), QRectF(0, 0, 1280, 1));
        QVERIFY(s.opener->opened.isEmpty());
        ToastController *toasts = s.container->read(contextServiceProvider).toasts();
        QVERIFY(toasts->shown());
        QCOMPARE(toasts->text(), s.t("Link_copied"));
    }

    // The settings sheet waits for the menu to close; nothing else does.
    void settingsWaitsForTheMenu()
    {
        Setup s;
        MoreMenuActions actions(s.container.get());
        // Counts changes of the waiting state: one when the settings are chosen and one when the
        // menu closes, which makes the 2 expected below.
        QSignalSpy waiting(&actions, &MoreMenuActions::waitingForCloseChanged);
        actions.choose(1);
        QVERIFY(actions.waitingForClose());
        QVERIFY(s.opener->opened.isEmpty() && s.share->texts.isEmpty());
        // Closing after another entry leaves nothing waiting.
        MoreMenuActions other(s.container.get());
        other.choose(0);
        QVERIFY(!other.waitingForClose());
        // Without a mounted navigator the sheet cannot open; that it is tried shows it ran.
        QTest::ignoreMessage(QtWarningMsg, "Opening the settings sheet failed: the root navigator is not mounted");
        // The pending choice is cleared even though opening the sheet fails, so a second close
        // does not try again.
        actions.menuClosed();
        QVERIFY(!actions.waitingForClose());
        QCOMPARE(waiting.size(), 2);
        actions.menuClosed(); // nothing left to run
        QCOMPARE(waiting.size(), 2);
    }

    void sheetSize_data()
    {
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<QSizeF>("sheet");
        // The width is the window's, at most 800. The height is the window's less 95: 768 - 95 =
        // 673.
        QTest::newRow("minimum window") << QSizeF(1024, 768) << QSizeF(800, 673);
        QTest::newRow("large window") << QSizeF(1920, 1080) << QSizeF(800, 985);
        QTest::newRow("narrow window") << QSizeF(640, 480) << QSizeF(640, 385);
        // 60 - 95 would be negative, so the height stops at 0; the width of 300 is below the limit
        // and stays.
        QTest::newRow("tiny window") << QSizeF(300, 60) << QSizeF(300, 0);
    }
    void sheetSize()
    {
        QFETCH(QSizeF, window);
        QFETCH(QSizeF, sheet);
        QCOMPARE(InfoDocument::sheetSize(window), sheet);
    }

    // The about text: its heading, the link to the owner's Arabic home in the colour asked for, and a
    // right-to-left closing paragraph.
    void aboutDocument()
    {
        const QString html = InfoDocument::document();
        QVERIFY(html.startsWith(QStringLiteral("<h1 style=\"text-align:center\">简介</h1>")));
        QVERIFY(html.contains(QStringLiteral("<b><a href=\"https://owner.test/ar\">")));
        // Counts opening tags, so a paragraph added to or taken from the text has to be matched
        // here.
        QCOMPARE(html.count(QStringLiteral("<p")), 11);

        QTextDocument document;
        const QColor link(0x8A, 0xB4, 0xF8);
        document.setHtml(InfoDocument::renderedHtml(14, link));
        QTextBlock heading = document.firstBlock();
        // The mask leaves out the vertical alignment flags, which would otherwise spoil the
        // comparison.
        QCOMPARE(heading.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QTextBlock last = document.lastBlock();
        // Steps back over blank blocks at the end, so the checks meet the last paragraph that has
        // text.
        while (last.isValid() && last.text().trimmed().isEmpty())
            last = last.previous();
        QVERIFY(last.text().contains(QStringLiteral("مؤسسة")));
        QCOMPARE(last.textDirection(), Qt::RightToLeft);
        // The Arabic letters alone would make textDirection() right to left; layoutDirection() is
        // so only if the markup sets it.
        QCOMPARE(last.blockFormat().layoutDirection(), Qt::RightToLeft);
        // Stays false if the paragraph has no link at all, so the final check also proves that the
        // loop met one.
        bool linkIsBold = false;
        for (auto it = last.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) {
                QCOMPARE(format.anchorHref(), QStringLiteral("https://owner.test/ar"));
                QCOMPARE(format.foreground().color(), link);
                linkIsBold = format.fontWeight() >= QFont::Bold;
            }
        }
        QVERIFY(linkIsBold);
        // Every other paragraph is left to right (the Chinese text).
        QCOMPARE(last.previous().blockFormat().layoutDirection(), Qt::LayoutDirectionAuto);
        // 1.8 times the 14-pixel base size, in whole pixels.
        QCOMPARE(last.blockFormat().lineHeightType(), int(QTextBlockFormat::FixedHeight));
        QCOMPARE(last.blockFormat().lineHeight(), 25.0);
    }

    // The renderer's style rule: "dir-rtl" in an element's class list makes it right to left; a
    // link takes the theme's link colour, or keeps the engine's own where there is none.
    void rendererStyleRule_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("styled");
        QTest::addColumn<QColor>("link");
        // A block element gets three things: the dir attribute, the direction in its style, and a
        // fixed line height, with 25.2 cut to 25 pixels.
        QTest::newRow("class alone") << "<p class=\"dir-rtl\">x</p>"
                                     << "<p class=\"dir-rtl\" dir=\"rtl\" style=\"direction:rtl;line-height:25px; "
                                        "-qt-line-height-type:fixed;\">x</p>"
                                     << QColor();
        // An inline element gets the direction but no line height. The class is found between
        // others and in single quotes.
        QTest::newRow("among other classes")
            << "<span class='a dir-rtl b'>x</span>"
            << "<span class='a dir-rtl b' dir=\"rtl\" style=\"direction:rtl;\">x</span>" << QColor();
        // The class has to match as a whole word; a longer name that merely begins with it changes
        // nothing.
        QTest::newRow("a similar class is not it") << "<span class=\"dir-rtl-not\">x</span>"
                                                   << "<span class=\"dir-rtl-not\">x</span>" << QColor();
        // An existing style is extended in place, with a semicolon put in between, and dir then
        // follows it. Without a style of its own the element gets dir first.
        QTest::newRow("style kept") << "<p class=\"dir-rtl\" style=\"color:red\">x</p>"
                                    << "<p class=\"dir-rtl\" style=\"color:red;direction:rtl;line-height:25px; "
                                       "-qt-line-height-type:fixed;\" dir=\"rtl\">x</p>"
                                    << QColor();
        QTest::newRow("other blocks get the line height only")
            << "<h1>t</h1><b>x</b>"
            << "<h1 style=\"line-height:25px; -qt-line-height-type:fixed;\">t</h1><b>x</b>" << QColor();
        // The colour is written as lower-case hex: 0x8A, 0xB4, 0xF8 becomes #8ab4f8. The bold
        // element around the link is left as it is.
        QTest::newRow("link coloured") << "<b><a href=\"https://x.test\">x</a></b>"
                                       << "<b><a href=\"https://x.test\" style=\"color:#8ab4f8;\">x</a></b>"
                                       << QColor(0x8A, 0xB4, 0xF8);
        // Tag names are matched in either case, and the element keeps its own spelling and its
        // single quotes.
        QTest::newRow("link keeps its own style")
            << "<A href='u' style='font-weight:bold'>x</A>"
            << "<A href='u' style='font-weight:bold;color:#0000ff;'>x</A>" << QColor(Qt::blue);
        // A default-constructed QColor is invalid and stands for a theme without a link colour, so
        // the link passes through unchanged.
        QTest::newRow("no link colour") << "<a href=\"u\">x</a>"
                                        << "<a href=\"u\">x</a>" << QColor();
    }
    void rendererStyleRule()
    {
        QFETCH(QString, html);
        QFETCH(QString, styled);
        QFETCH(QColor, link);
        // Compares the markup as exact text, so the order of attributes and each space and
        // semicolon count.
        QCOMPARE(InfoDocument::styledForRenderer(html, 25.2, link), styled);
    }
};

QTEST_MAIN(NavigationMenuTest)
#include "navigation_menu_test.moc"
