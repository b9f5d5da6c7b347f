// Text and link helpers: the text operations as tables of cases, the hand-offs through fake
// platform services, and the desktop URL opener and share facility themselves.
#include "core/container/container.h"
#include "core/platform/share_facility.h"
#include "core/platform/url_opener.h"
#include "core/utils/helpers.h"
#include "support/coro_test.h"
#include "support/fake_share_facility.h"
#include "support/fake_url_opener.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QtTest>

#include <stdexcept>

using namespace mirvale;

namespace {
// A container whose opener and share facility are fakes. The container is declared last because
// its overrides copy the two pointers, which must already be set; the tests and the helpers then
// work on the same fake objects, so a test can set an outcome and later read what was recorded.
struct Fakes
{
    std::shared_ptr<FakeUrlOpener> opener = std::make_shared<FakeUrlOpener>();
    std::shared_ptr<FakeShareFacility> share = std::make_shared<FakeShareFacility>();
    Container container{{override(urlOpenerProvider, [o = opener](Container &) { return o; }),
                         override(shareFacilityProvider, [s = share](Container &) { return s; })}};
};

// Receives URLs of the test scheme in place of a browser.
class UrlSink : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> received;
public slots:
    // Qt calls this by name through the handler registration, so it has to stay a slot taking one
    // QUrl.
    void handle(const QUrl &url) { received << url; }
};
} // namespace

class HelpersTest : public QObject
{
    Q_OBJECT
private slots:
    void removesTashkeel_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // Besides the vowel signs this contains the small alef U+0670, which stands apart from the
        // other ranges and must go too.
        QTest::newRow("vowelled basmala")
            << QString::fromUtf8("بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ") << QString::fromUtf8("بسم الله الرحمن الرحيم");
        QTest::newRow("no marks") << QString::fromUtf8("الحمد لله") << QString::fromUtf8("الحمد لله");
        // The madda belongs to the single letter U+0622. Decomposing the text first would split it
        // off as U+0653, inside the removed range, and leave a plain alef.
        QTest::newRow("alef with madda kept") << QString::fromUtf8("آمَنَ") << QString::fromUtf8("آمن");
        QTest::newRow("tatweel kept") << QString::fromUtf8("ـَ") << QString::fromUtf8("ـ");
        // The first and last characters of the ranges U+0610 to U+061A and U+064B to U+065F, then
        // U+0670 on its own; all of them disappear.
        QTest::newRow("set bounds") << QString(QChar(0x0610)) + QChar(0x061A) + QChar(0x064B) + QChar(0x065F)
                + QChar(0x0670) << QString();
        // The neighbours on both sides of each range, which must survive. An end moved by one in
        // either direction breaks this row or the one before.
        QTest::newRow("just outside the set")
            << QString(QChar(0x060F)) + QChar(0x061B) + QChar(0x064A) + QChar(0x0660) + QChar(0x066F) + QChar(0x0671)
            << QString(QChar(0x060F)) + QChar(0x061B) + QChar(0x064A) + QChar(0x0660) + QChar(0x066F) + QChar(0x0671);
        // The two kasras go, but U+06E1 above the seen lies beyond U+0670 and stays.
        QTest::newRow("Quranic small high marks are not diacritics here")
            << QString::fromUtf8("بِسۡمِ") << QString::fromUtf8("بسۡم");
        QTest::newRow("other scripts") << "Allah 安拉 ١٢"
                                       << "Allah 安拉 ١٢";
    }
    void removesTashkeel()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Helpers::removeTashkeel(text), expected);
    }

    void extractsNumbers_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::newRow("chapter and verse") << "2:255" << QList<qint64>{2, 255};
        QTest::newRow("letters only") << "abc" << QList<qint64>{};
        // No digits gives an empty list, not an error.
        QTest::newRow("empty") << "" << QList<qint64>{};
        QTest::newRow("leading zeros") << "007" << QList<qint64>{7};
        // Each run of digits is taken whole and any other character ends it, so "b22c" yields 22
        // and not 2, 2.
        QTest::newRow("maximal runs") << "a1b22c333 4" << QList<qint64>{1, 22, 333, 4};
        // The minus only separates, so the result is 5 and never -5.
        QTest::newRow("sign is not part of it") << "-5+6" << QList<qint64>{5, 6};
        // Only ASCII digits count here; convertToEnglishNumbers is the step that turns these into
        // digits this function sees.
        QTest::newRow("Arabic-Indic digits are not digits") << QString::fromUtf8("٢:٢٥٥") << QList<qint64>{};
        // 2^63 - 1, the last value that fits; the next integer is the first row of the rejecting
        // table.
        QTest::newRow("largest") << "9223372036854775807" << QList<qint64>{std::numeric_limits<qint64>::max()};
    }
    void extractsNumbers()
    {
        QFETCH(QString, text);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(Helpers::extractNumbersFromString(text), expected);
    }

    void rejectsNumbersBeyond64Bits_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("one past the largest") << "9223372036854775808";
        // The 1 was readable, but the whole call throws: the caller gets no partial list.
        QTest::newRow("twenty digits after a small one") << "1 and 12345678901234567890";
    }
    void rejectsNumbersBeyond64Bits()
    {
        QFETCH(QString, text);
        QVERIFY_THROWS_EXCEPTION(std::out_of_range, (void)Helpers::extractNumbersFromString(text));
    }

    void convertsDigits_data()
    {
        QTest::addColumn<bool>("toEnglish");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("to English: 255") << true << QString::fromUtf8("٢٥٥") << "255";
        QTest::newRow("to English: letters kept")
            << true << QString::fromUtf8("آية ٢:٧ a") << QString::fromUtf8("آية 2:7 a");
        QTest::newRow("to English: all ten") << true << QString::fromUtf8("٠١٢٣٤٥٦٧٨٩") << "0123456789";
        // Persian digits start at U+06F0, a different block from the Arabic-Indic ones at U+0660,
        // even where the shapes look alike.
        QTest::newRow("to English: Persian digits kept") << true << QString::fromUtf8("۲۵") << QString::fromUtf8("۲۵");
        QTest::newRow("to Arabic: 12") << false << "12" << QString::fromUtf8("١٢");
        QTest::newRow("to Arabic: letter then 1") << false << "a1" << QString::fromUtf8("a١");
        QTest::newRow("to Arabic: all ten") << false << "0123456789" << QString::fromUtf8("٠١٢٣٤٥٦٧٨٩");
        QTest::newRow("to Arabic: nothing to do")
            << false << QString::fromUtf8("第二章") << QString::fromUtf8("第二章");
    }
    void convertsDigits()
    {
        QFETCH(bool, toEnglish);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(toEnglish ? Helpers::convertToEnglishNumbers(text) : Helpers::convertToArabicNumbers(text), expected);
    }

    void removesHtmlTags_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("paragraph with bold") << "<p>Hello <b>world</b></p>"
                                             << "Hello world";
        // A "<" with no ">" after it is ordinary text.
        QTest::newRow("comparison without closing") << "a < b"
                                                    << "a < b";
        // The tag contains a line break, so a pattern whose wildcard stops at line ends would
        // leave it in place.
        QTest::newRow("tag across lines") << "<p\nclass=\"x\">text</p>"
                                          << "text";
        // Removal runs from the first "<" to the nearest ">", taking "<b<c>" and leaving "a"
        // followed by "d>e". A greedy match would leave only "ae".
        QTest::newRow("shortest span") << "a<b<c>d>e"
                                       << "ad>e";
        QTest::newRow("open bracket after the last tag") << "x <i>y</i> < z"
                                                         << "x y < z";
        // Entities are not decoded, so the result can still hold "&lt;" and is not yet plain text.
        QTest::newRow("entities kept") << "&amp; &lt;"
                                       << "&amp; &lt;";
        // A tag may have nothing between its brackets.
        QTest::newRow("empty tag") << "<>"
                                   << "";
        QTest::newRow("Chinese subject") << QString::fromUtf8("<b>第2章</b>「黄牛」")
                                         << QString::fromUtf8("第2章「黄牛」");
    }
    void removesHtmlTags()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(Helpers::removeHtmlTags(text), expected);
    }

    void opensUrlsThroughTheOpener_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << int(FakeUrlOpener::Outcome::Accept) << true;
        QTest::newRow("declined") << int(FakeUrlOpener::Outcome::Decline) << false;
    }
    void opensUrlsThroughTheOpener()
    {
        QFETCH(int, outcome);
        QFETCH(bool, accepted);
        Fakes fakes;
        fakes.opener->outcome = FakeUrlOpener::Outcome(outcome);
        QCOMPARE(await(Helpers::openUrl(fakes.container, "https://mirvale.app/about?x=1")), accepted);
        // The address reaches the opener once with its query intact, also when the opener declines
        // it.
        QCOMPARE(fakes.opener->opened, QStringList{"https://mirvale.app/about?x=1"});
    }

    void openUrlRaises()
    {
        Fakes fakes;
        // The space makes the host invalid. This and the empty text are refused before the opener
        // is asked, which the check for an empty list confirms.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, await(Helpers::openUrl(fakes.container, "http://exa mple/")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, await(Helpers::openUrl(fakes.container, "")));
        QVERIFY(fakes.opener->opened.isEmpty());
        // Here the opener's own error reaches the caller, whereas sendEmail turns the same failure
        // into false.
        fakes.opener->outcome = FakeUrlOpener::Outcome::OpenerFails;
        QVERIFY_THROWS_EXCEPTION(UrlOpenerError, await(Helpers::openUrl(fakes.container, "https://mirvale.app")));
    }

    // The link is the bare address (no stray "?"); whether the mail program opened comes back, the
    // opener's own failure as "not opened", a fault of the program as itself.
    void sendsMail_data()
    {
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("opened");
        QTest::newRow("opened") << int(FakeUrlOpener::Outcome::Accept) << true;
        QTest::newRow("declined") << int(FakeUrlOpener::Outcome::Decline) << false;
        QTest::newRow("no mail program") << int(FakeUrlOpener::Outcome::OpenerFails) << false;
    }
    void sendsMail()
    {
        QFETCH(int, outcome);
        QFETCH(bool, opened);
        // The recipient is taken from this variable, so it is set before the call.
        qputenv("MIRVALE_CONTACT_EMAIL", "notes@example.org");
        Fakes fakes;
        fakes.opener->outcome = FakeUrlOpener::Outcome(outcome);
        QCOMPARE(await(Helpers::sendEmail(fakes.container)), opened);
        // The count comes first because first() must not be called on an empty list.
        QCOMPARE(fakes.opener->opened.size(), 1);
        QCOMPARE(fakes.opener->opened.first(), QStringLiteral("mailto:notes@example.org"));
        // The environment belongs to the whole process, so later tests would otherwise inherit the
        // address.
        qunsetenv("MIRVALE_CONTACT_EMAIL");
    }

    void mailFaultOfTheProgramIsRaised()
    {
        Fakes fakes;
        fakes.opener->outcome = FakeUrlOpener::Outcome::ProgramFault;
        // Only the opener's own failure becomes "not opened"; a std::logic_error must pass
        // through, or a programming mistake would look like a missing mail program.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, await(Helpers::sendEmail(fakes.container)));
    }

    void sharesText()
    {
        Fakes fakes;
        await(Helpers::shareText(fakes.container, QSizeF(1024, 768), "看这段\r\nhttps://mirvale.app/app/range/5"));
        // The line break stays "\r\n"; the text is handed over without being normalised.
        QCOMPARE(fakes.share->texts, QStringList{"看这段\r\nhttps://mirvale.app/app/range/5"});
        // The origin is a strip one unit high along the top, as wide as the given size: 1024 by 1,
        // with the height of 768 unused.
        QCOMPARE(fakes.share->origins, QList<QRectF>{QRectF(0, 0, 1024, 1)});
    }

    void desktopOpenerHandsTheUrlToTheSystem()
    {
        UrlSink sink;
        // Registers the sink for the test scheme, so opening such a URL calls the slot inside this
        // process and starts no browser.
        QDesktopServices::setUrlHandler("mirvale-test", &sink, "handle");
        DesktopUrlOpener opener;
        QVERIFY(await(opener.open(QUrl("mirvale-test://range/5"))));
        QCOMPARE(sink.received, QList<QUrl>{QUrl("mirvale-test://range/5")});
        // The registration is global while the sink is local to this function, so it is taken back
        // here.
        QDesktopServices::unsetUrlHandler("mirvale-test");

        // The default container gives the desktop opener.
        Container container;
        QVERIFY(dynamic_cast<DesktopUrlOpener *>(&container.read(urlOpenerProvider)));
    }

    void desktopShareCopiesToTheClipboard()
    {
        // A known earlier content, so the final comparison can only hold if sharing replaced it.
        QGuiApplication::clipboard()->setText("before");
        Container container;
        QVERIFY(dynamic_cast<ClipboardShareFacility *>(&container.read(shareFacilityProvider)));
        await(Helpers::shareText(container, QSizeF(800, 600), "分享的文字"));
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("分享的文字"));
    }
};

// The clipboard needs a GUI application object, so the guiless main would not do here.
QTEST_MAIN(HelpersTest)
#include "helpers_test.moc"
