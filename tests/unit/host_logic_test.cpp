/*
 * Checks the host's plain functions without opening a window: text conversion, entry arguments,
 * window scaling, title bar choice and the project's paths. Most tests are a table and a body that
 * calls one function and compares the result. The conversions take UTF-16 pointers, so two local
 * helpers build ill-formed text and expose a list's strings as pointers. The entry argument cases
 * build on the UTF-8 ones, since an argument that cannot be converted has to become an empty
 * string in its place.
 */
#include "app_library.h"
#include "app_main.h"
#include "engine_project.h"
#include "title_bar_theme.h"
#include "utf8.h"
#include "window_scale.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include <type_traits>

using namespace mirvale::host;

// The host declares the entry it resolves by name; it must be the one the application library exports.
static_assert(std::is_same_v<decltype(&mirvale_app_start), AppStartEntry>);
static_assert(std::is_same_v<decltype(&mirvale_app_stop), AppStopEntry>);

// Lets these types be used as columns of the test tables, which hold their cells through Qt's meta
// types.
Q_DECLARE_METATYPE(WindowRect)
Q_DECLARE_METATYPE(std::optional<std::uint32_t>)
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {
// Builds text from raw UTF-16 units, so a table can hold lone surrogates that text decoded from
// valid UTF-8 cannot contain.
QString units(std::initializer_list<char16_t> codeUnits)
{
    QString text;
    for (char16_t unit : codeUnits)
        text.append(QChar(unit));
    return text;
}

// The pointers borrow the strings' own zero-terminated data, so the list must stay alive and
// unchanged while they are used.
std::vector<const char16_t *> pointers(const QStringList &list)
{
    std::vector<const char16_t *> result;
    for (const QString &s : list)
        result.push_back(reinterpret_cast<const char16_t *>(s.utf16()));
    return result;
}
} // namespace

class HostLogicTest : public QObject
{
    Q_OBJECT
private slots:
    void toUtf8Converts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("ASCII") << QStringLiteral("Mirvale 3") << QByteArray("Mirvale 3");
        QTest::newRow("Chinese") << QStringLiteral("古兰经注释")
                                 << QByteArray("\xe5\x8f\xa4\xe5\x85\xb0\xe7\xbb\x8f\xe6\xb3\xa8\xe9\x87\x8a");
        QTest::newRow("Arabic") << QStringLiteral("القرآن")
                                << QByteArray("\xd8\xa7\xd9\x84\xd9\x82\xd8\xb1\xd8\xa2\xd9\x86");
        QTest::newRow("two-byte Latin") << QStringLiteral("é") << QByteArray("\xc3\xa9");
        // 0xD83D gives 0x3D as the upper ten bits and 0xDE00 gives 0x200 as the lower: 0x10000 +
        // 0xF400 + 0x200 = 0x1F600, four bytes in UTF-8.
        QTest::newRow("surrogate pair") << units({0xD83D, 0xDE00}) << QByteArray("\xf0\x9f\x98\x80");
        // The highest possible pair is U+10FFFF, the upper limit of Unicode.
        QTest::newRow("last code point") << units({0xDBFF, 0xDFFF}) << QByteArray("\xf4\x8f\xbf\xbf");
        // One bad unit empties the whole result; the valid "a" and "b" are not kept and no
        // replacement character appears.
        QTest::newRow("unpaired high surrogate") << units({u'a', 0xD800, u'b'}) << QByteArray();
        QTest::newRow("unpaired low surrogate") << units({u'a', 0xDC00}) << QByteArray();
        QTest::newRow("high surrogate at the end") << units({u'a', 0xD83D}) << QByteArray();
        QTest::newRow("pair in the wrong order") << units({0xDE00, 0xD83D}) << QByteArray();
        // Empty input gives the same result as ill-formed input, so a caller cannot tell the two
        // apart from the result alone.
        QTest::newRow("empty") << QString() << QByteArray();
    }
    void toUtf8Converts()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, expected);
        const std::string converted = toUtf8(reinterpret_cast<const char16_t *>(text.utf16()));
        QCOMPARE(QByteArray::fromStdString(converted), expected);
    }

    void toUtf8OfNullIsEmpty() { QVERIFY(toUtf8(static_cast<const char16_t *>(nullptr)).empty()); }

    void entryArgumentsSkipTheProgramAndKeepPositions_data()
    {
        QTest::addColumn<QStringList>("commandLine");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("program only") << QStringList{QStringLiteral("mirvale")} << QStringList{};
        // With no program name there is nothing to skip, and the conversion must not step past the
        // end.
        QTest::newRow("nothing at all") << QStringList{} << QStringList{};
        // The lone surrogate turns into an empty argument instead of vanishing, so the Arabic one
        // stays fourth. The empty argument at the end is kept as well.
        QTest::newRow("mixed") << QStringList{QStringLiteral("mirvale"),   QStringLiteral("abc"),
                                              QStringLiteral("中文 参数"), units({0xD800}),
                                              QStringLiteral("عربي"),      QString()}
                               << QStringList{QStringLiteral("abc"), QStringLiteral("中文 参数"), QString(),
                                              QStringLiteral("عربي"), QString()};
    }
    void entryArgumentsSkipTheProgramAndKeepPositions()
    {
        QFETCH(QStringList, commandLine);
        QFETCH(QStringList, expected);
        const auto converted = entryArgumentsFrom(pointers(commandLine));
        QStringList actual;
        for (const std::string &argument : converted)
            actual << QString::fromStdString(argument);
        QCOMPARE(actual, expected);
    }

    void scalesTo96DpiUnitsTruncatingTowardZero_data()
    {
        QTest::addColumn<double>("dpi");
        QTest::addColumn<WindowRect>("units");
        QTest::addColumn<WindowRect>("expected");
        const WindowRect main{10, 10, 1280, 720};
        QTest::newRow("100 %") << 96.0 << main << WindowRect{10, 10, 1280, 720};
        // 120 / 96 is 1.25, so 10 becomes 12.5 and is cut to 12, while 1280 becomes exactly 1600.
        QTest::newRow("125 %") << 120.0 << main << WindowRect{12, 12, 1600, 900};
        QTest::newRow("150 %") << 144.0 << main << WindowRect{15, 15, 1920, 1080};
        QTest::newRow("175 %") << 168.0 << main << WindowRect{17, 17, 2240, 1260};
        QTest::newRow("75 %") << 72.0 << main << WindowRect{7, 7, 960, 540};
        // 1280 × 100 / 96 is 1333.33…, cut to 1333. The DPI need not be one of the usual steps.
        QTest::newRow("100 DPI") << 100.0 << main << WindowRect{10, 10, 1333, 750};
        // 96 × 1.2 is 115.19999… in floating point; the product must still be whole.
        QTest::newRow("factor 1.2") << 96.0 * 1.2 << main << WindowRect{12, 12, 1536, 864};
        // -10 × 1.25 is -12.5 and must give -12; rounding down would give -13. Likewise -3.75
        // gives -3.
        QTest::newRow("negative origin") << 120.0 << WindowRect{-10, -3, 1, 2} << WindowRect{-12, -3, 1, 2};
    }
    void scalesTo96DpiUnitsTruncatingTowardZero()
    {
        QFETCH(double, dpi);
        QFETCH(WindowRect, units);
        QFETCH(WindowRect, expected);
        const WindowRect scaled = scaleToDpi(units, dpi);
        // Compared field by field, so a failure shows which one is wrong.
        QCOMPARE(scaled.x, expected.x);
        QCOMPARE(scaled.y, expected.y);
        QCOMPARE(scaled.width, expected.width);
        QCOMPARE(scaled.height, expected.height);
    }

    void titleBarFollowsTheAppTheme_data()
    {
        QTest::addColumn<std::optional<std::uint32_t>>("appsUseLightTheme");
        QTest::addColumn<std::optional<bool>>("dark");
        // No value in gives no value out: neither dark nor light is chosen when the setting cannot
        // be read.
        QTest::newRow("unreadable") << std::optional<std::uint32_t>() << std::optional<bool>();
        QTest::newRow("0: dark") << std::optional<std::uint32_t>(0) << std::optional<bool>(true);
        QTest::newRow("1: light") << std::optional<std::uint32_t>(1) << std::optional<bool>(false);
        // Only 0 means dark; every other number counts as light, not just 1.
        QTest::newRow("other value: light") << std::optional<std::uint32_t>(0xFFFFFFFF) << std::optional<bool>(false);
    }
    void titleBarFollowsTheAppTheme()
    {
        QFETCH(std::optional<std::uint32_t>, appsUseLightTheme);
        QFETCH(std::optional<bool>, dark);
        QCOMPARE(darkTitleBarFor(appsUseLightTheme), dark);
    }

    void projectLiesInTheDataFolderBesideTheProgram()
    {
        const QString data = dataFolderBesideProgram();
        QCOMPARE(data, QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("data")));
        // This path is unrelated to the program's own folder, which shows that the project is
        // derived from the argument alone.
        const EngineProject project = EngineProject::fromDataFolder(QStringLiteral("/opt/m/data"));
        QCOMPARE(project.dataFolder, QStringLiteral("/opt/m/data"));
        QCOMPARE(project.applicationLibrary, QStringLiteral("/opt/m/data/libapp.so"));
        // The folder supplies no arguments; the list starts out empty.
        QVERIFY(project.entryArguments.empty());
    }
};

// No GUI is needed, but applicationDirPath relies on the core application object that this main
// creates.
QTEST_GUILESS_MAIN(HostLogicTest)
#include "host_logic_test.moc"
