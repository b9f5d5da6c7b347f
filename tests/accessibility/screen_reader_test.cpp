// What a screen reader's user gets of the built program: the program on the test display, read
// through a private AT-SPI bus by the system's own AT-SPI client, as Orca reads it. Each walk leaves
// a transcript under the test output folder (accessibility/) for a person to read.
#include "accessibility_bus.h"
#include "journey_support.h"

#include "support/mp3_fixture.h"

#include <QFile>
#include <QHash>
#include <QSet>
#include <QJsonArray>
#include <QTest>

#include <functional>

namespace {
const QString kApp = QStringLiteral("Mirvale");

using Steps = std::function<bool(ProgramSession &)>;

// Saves the walk for a person: the controls counted by role, then what a reader reads.
void keep(const QString &name, const QJsonArray &tree, bool showingOnly = true)
{
    const QString folder = TestEnvironment::outputDir() + QStringLiteral("/accessibility");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QStringList lines{QStringLiteral("objects: %1").arg(tree.size()), QStringLiteral("controls (focusable, showing):")};
    lines << ReaderChecks::countByRole(tree, ReaderChecks::isShowingControl);
    lines << QStringLiteral("all objects by role:");
    lines << ReaderChecks::countByRole(tree, [](const QJsonObject &) { return true; });
    lines << QStringLiteral("read:") << ReaderChecks::transcript(tree, showingOnly);
    file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

void keepLines(const QString &name, const QStringList &lines)
{
    const QString folder = TestEnvironment::outputDir() + QStringLiteral("/accessibility");
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".txt"));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(lines.join(QLatin1Char('\n')).toUtf8() + '\n');
}

// Whether the bus has heard an object's name change to `text`, as a reader hears what is said.
bool heardName(AccessibilityBus &bus, const QString &text)
{
    const QList<QJsonObject> events = bus.events();
    return std::any_of(events.cbegin(), events.cend(), [&text](const QJsonObject &e) {
        return e.value(QLatin1String("type")).toString() == QLatin1String("object:property-change:accessible-name")
            && e.value(QLatin1String("name")).toString() == text;
    });
}

// The events heard, one line each: type, the object's role, its name.
QStringList eventLines(const QList<QJsonObject> &events)
{
    QStringList lines;
    for (const QJsonObject &e : events)
        lines << QStringLiteral("%1 %2 \"%3\"")
                     .arg(e.value(QLatin1String("type")).toString(), e.value(QLatin1String("role")).toString(),
                          e.value(QLatin1String("name")).toString());
    return lines;
}

// The focused object of a walked tree and the objects it lies in, innermost first, as "role: name".
// The focus scopes it lies in say they are focused too: the object is the last one in reading order.
QStringList focusPath(const QJsonArray &tree)
{
    for (qsizetype i = tree.size() - 1; i >= 0; --i) {
        const QJsonObject o = tree.at(i).toObject();
        if (!o.value(QLatin1String("states")).toArray().contains(QLatin1String("focused")))
            continue;
        QStringList path;
        int depth = o.value(QLatin1String("depth")).toInt() + 1;
        for (qsizetype j = i; j >= 0; --j) {
            const QJsonObject up = tree.at(j).toObject();
            if (up.value(QLatin1String("depth")).toInt() < depth) {
                depth = up.value(QLatin1String("depth")).toInt();
                path << up.value(QLatin1String("role")).toString() + QStringLiteral(": ")
                        + up.value(QLatin1String("name")).toString();
            }
        }
        return path;
    }
    return {};
}

bool openMenuEntry(ProgramSession &program, int entry, const QString &shows)
{
    return program.click(QStringLiteral("moreMenuButton"))
        && program.waitForItem(QStringLiteral("moreMenuEntry%1").arg(entry)) && (void(QTest::qWait(400)), true)
        && program.click(QStringLiteral("moreMenuEntry%1").arg(entry)) && program.waitForItem(shows)
        && (void(program.settledItem(shows)), true);
}

bool search(ProgramSession &program, const QString &word)
{
    return program.click(QStringLiteral("searchButton")) && program.waitForItem(QStringLiteral("searchField"))
        && program.click(QStringLiteral("searchField")) && program.typeInto(QStringLiteral("searchField"), word)
        && (program.key(QStringLiteral("Return")), program.waitForItem(QStringLiteral("searchScreen")))
        && program.waitForItem(QStringLiteral("rangeDetails"));
}

// The objects a reader acts on: showing, enabled, and of a control's role, whether or not they
// take the focus today.
bool isActionable(const QJsonObject &object)
{
    static const QStringList roles{QStringLiteral("push button"),  QStringLiteral("check box"),
                                   QStringLiteral("radio button"), QStringLiteral("toggle button"),
                                   QStringLiteral("text"),         QStringLiteral("slider"),
                                   QStringLiteral("list item"),    QStringLiteral("menu item")};
    const QJsonArray states = object.value(QLatin1String("states")).toArray();
    return roles.contains(object.value(QLatin1String("role")).toString()) && states.contains(QLatin1String("showing"))
        && states.contains(QLatin1String("enabled"));
}

// The path of each object's parent in a walked tree, by the object's path.
QHash<QString, QString> parentsOf(const QJsonArray &tree)
{
    QHash<QString, QString> parents;
    QList<QString> ancestors;
    for (const QJsonValue &value : tree) {
        const QJsonObject o = value.toObject();
        const int depth = o.value(QLatin1String("depth")).toInt();
        ancestors.resize(depth);
        if (depth > 0)
            parents.insert(o.value(QLatin1String("path")).toString(), ancestors.value(depth - 1));
        ancestors.append(o.value(QLatin1String("path")).toString());
    }
    return parents;
}

// An object or event as a reader hears it: "role: name".
QString said(const QJsonObject &o)
{
    return o.value(QLatin1String("role")).toString() + QStringLiteral(": ") + o.value(QLatin1String("name")).toString();
}

// Presses `key` and waits for the focus to move: the objects that took it, as the bus told of them
// (empty when nothing did within twenty seconds). `seen` counts the events already looked at.
QList<QJsonObject> focusAfter(ProgramSession &program, AccessibilityBus &bus, const QString &key, qsizetype &seen)
{
    program.key(key);
    QList<QJsonObject> focused;
    ProgramSession::waitUntil(
        [&] {
            const QList<QJsonObject> events = bus.events();
            for (; seen < events.size(); ++seen) {
                const QJsonObject &e = events.at(seen);
                if (e.value(QLatin1String("type")).toString() == QLatin1String("object:state-changed:focused")
                    && e.value(QLatin1String("detail1")).toInt() == 1)
                    focused << e;
            }
            return !focused.isEmpty();
        },
        20000);
    return focused;
}

// Tab, 40 times at the most, until the focus is on an object said as `start`...; what was said at
// each stop on the way. False where a press moved the focus nowhere or it never got there.
bool tabTo(ProgramSession &program, AccessibilityBus &bus, const QString &start, qsizetype &seen, QStringList &stops)
{
    for (int stop = 0; stop < 40; ++stop) {
        const QList<QJsonObject> focused = focusAfter(program, bus, QStringLiteral("Tab"), seen);
        if (focused.isEmpty())
            return false;
        stops << said(focused.last());
        if (stops.last().startsWith(start))
            return true;
    }
    return false;
}
} // namespace

using Heard = std::function<bool(AccessibilityBus &)>;

Q_DECLARE_METATYPE(Steps)
Q_DECLARE_METATYPE(Heard)

class ScreenReaderTest : public QObject
{
    Q_OBJECT

    AccessibilityBus m_bus;

    [[nodiscard]] ProgramSession::Options reading(const Journey &journey) const
    {
        ProgramSession::Options options = journey.options();
        options.environment << m_bus.programEnvironment();
        return options;
    }

private slots:
    void initTestCase()
    {
        QString why;
        QVERIFY2(m_bus.start(&why), qPrintable(why));
    }

    // Every control a reader can reach, in every place of the program, says what it is and what it
    // is called, in Chinese.
    void everyControlIsNamed_data()
    {
        QTest::addColumn<Steps>("open");
        QTest::addColumn<QString>("shows");
        QTest::newRow("chapter_page") << Steps([](ProgramSession &) { return true; }) << QString();
        QTest::newRow("more_menu") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("moreMenuButton")) && p.waitForItem(QStringLiteral("moreMenuEntry1"))
                && (void(p.settledItem(QStringLiteral("moreMenuEntry1"))), true);
        }) << QStringLiteral("moreMenuEntry1");
        QTest::newRow("settings_sheet") << Steps([](ProgramSession &p) {
            return openMenuEntry(p, 2, QStringLiteral("fontSizeSlider"));
        }) << QStringLiteral("fontSizeSlider");
        QTest::newRow("search_results") << Steps([](ProgramSession &p) { return search(p, QStringLiteral("石榴")); })
                                        << QStringLiteral("searchList");
        QTest::newRow("drawer_parts") << Steps([](ProgramSession &p) {
            // The drawer opens scrolled to the chapter read, below the parts.
            (void)p.settledItem(QStringLiteral("chapterRow1"));
            return p.reveal(QStringLiteral("drawerList"), QStringLiteral("partsHeader"), -1)
                && p.click(QStringLiteral("partsHeader")) && p.waitForItem(QStringLiteral("partRow1"))
                && (void(QTest::qWait(600)), true);
        }) << QStringLiteral("partRow1");
        QTest::newRow("about_sheet") << Steps([](ProgramSession &p) {
            return openMenuEntry(p, 3, QStringLiteral("infoDialogCloseButton"));
        }) << QStringLiteral("infoDialog");
        QTest::newRow("bookmarks_sheet") << Steps([](ProgramSession &p) {
            return openMenuEntry(p, 10, QStringLiteral("bookmarksClose"));
        }) << QStringLiteral("bookmarksSheet");
        QTest::newRow("note_form") << Steps([](ProgramSession &p) {
            return p.reveal(QStringLiteral("chapterList"), QStringLiteral("warningButton"), 1)
                && p.click(QStringLiteral("warningButton")) && p.waitForItem(QStringLiteral("reporterSave"))
                && (void(p.settledItem(QStringLiteral("reporterSave"))), true);
        }) << QStringLiteral("rangeReporter");
        QTest::newRow("shortcuts_sheet") << Steps([](ProgramSession &p) {
            p.key(QStringLiteral("F1"));
            return p.waitForItem(QStringLiteral("shortcutsClose"))
                && (void(p.settledItem(QStringLiteral("shortcutsClose"))), true);
        }) << QStringLiteral("shortcutsSheet");
        QTest::newRow("recitation_options") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("recitationOptionsButton"))
                && p.waitForItem(QStringLiteral("verseRepeatChoice1"))
                && (void(p.settledItem(QStringLiteral("verseRepeatChoice1"))), true);
        }) << QStringLiteral("verseRepeatChoice1");
        QTest::newRow("range_page") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("subjectButton")) && p.waitForItem(QStringLiteral("backButton"))
                && (void(QTest::qWait(800)), true);
        }) << QStringLiteral("backButton");
    }

    void everyControlIsNamed()
    {
        QFETCH(Steps, open);
        QFETCH(QString, shows);
        Journey journey;
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QVERIFY2(open(program), program.log().constData());
        if (!shows.isEmpty())
            QVERIFY(program.has(shows));
        QString why;
        const QJsonArray tree = m_bus.tree(kApp, &why);
        QVERIFY2(!tree.isEmpty(), qPrintable(why));
        keep(QString::fromLatin1(QTest::currentDataTag()), tree);
        const QStringList faults = ReaderChecks::unnamedControls(tree);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        closeCleanly(program);
    }

    // Tab reaches every control a reader can act on, in the chapter page, the drawer and a sheet;
    // a list is entered by Tab and walked with the arrows. With a sheet open, what lies behind it is
    // out of reach.
    void tabReachesEveryControl_data()
    {
        QTest::addColumn<Steps>("open");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QString>("look"); // the stop kept as a picture, its focus ring for a person to see
        QTest::newRow("chapter_page") << Steps([](ProgramSession &) { return true; }) << QStringLiteral("subjectButton")
                                      << QStringLiteral("push button: 朗诵本段");
        QTest::newRow("drawer_parts") << Steps([](ProgramSession &p) {
            (void)p.settledItem(QStringLiteral("chapterRow1"));
            return p.reveal(QStringLiteral("drawerList"), QStringLiteral("partsHeader"), -1)
                && p.click(QStringLiteral("partsHeader")) && p.waitForItem(QStringLiteral("partRow1"));
        }) << QStringLiteral("partRow1")
                                      << QStringLiteral("push button: 第二卷");
        QTest::newRow("settings_sheet") << Steps(
            [](ProgramSession &p) { return openMenuEntry(p, 2, QStringLiteral("fontSizeSlider")); })
                                        << QStringLiteral("fontSizeSlider") << QString();
        QTest::newRow("search_results") << Steps([](ProgramSession &p) { return search(p, QStringLiteral("石榴")); })
                                        << QStringLiteral("searchList") << QString();
        QTest::newRow("range_page") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("subjectButton")) && p.waitForItem(QStringLiteral("backButton"));
        }) << QStringLiteral("backButton")
                                    << QString();
        // With a bookmark, so that its row and the export are there to reach (Qt 6.4 tells a reader
        // nothing of a disabled control, so an empty list's export would look reachable).
        QTest::newRow("bookmarks_sheet") << Steps([](ProgramSession &p) {
            return p.reveal(QStringLiteral("chapterList"), QStringLiteral("bookmarkButton"), 1)
                && p.click(QStringLiteral("bookmarkButton")) && openMenuEntry(p, 10, QStringLiteral("bookmarksClose"));
        }) << QStringLiteral("bookmarksClose")
                                         << QString();
        QTest::newRow("note_form") << Steps([](ProgramSession &p) {
            return p.reveal(QStringLiteral("chapterList"), QStringLiteral("warningButton"), 1)
                && p.click(QStringLiteral("warningButton")) && p.waitForItem(QStringLiteral("reporterSave"))
                && (void(p.settledItem(QStringLiteral("reporterSave"))), true);
        }) << QStringLiteral("reporterSave")
                                   << QString();
        QTest::newRow("about_sheet") << Steps(
            [](ProgramSession &p) { return openMenuEntry(p, 3, QStringLiteral("infoDialogCloseButton")); })
                                     << QStringLiteral("infoDialogCloseButton") << QString();
        QTest::newRow("shortcuts_sheet") << Steps([](ProgramSession &p) {
            p.key(QStringLiteral("F1"));
            return p.waitForItem(QStringLiteral("shortcutsClose"));
        }) << QStringLiteral("shortcutsClose")
                                         << QString();
        QTest::newRow("recitation_options") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("recitationOptionsButton"))
                && p.waitForItem(QStringLiteral("verseRepeatChoice1"));
        }) << QStringLiteral("verseRepeatChoice1")
                                            << QString();
    }

    void tabReachesEveryControl()
    {
        QFETCH(Steps, open);
        QFETCH(QString, shows);
        QFETCH(QString, look);
        Journey journey;
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QVERIFY2(open(program), program.log().constData());
        (void)program.settledItem(shows);
        QString why;
        const QJsonArray tree = m_bus.tree(kApp, &why);
        QVERIFY2(!tree.isEmpty(), qPrintable(why));
        const QHash<QString, QString> parents = parentsOf(tree);
        QSet<QString> lists;
        QString sheet; // the dialog open above the page, if any
        for (const QJsonValue &value : tree) {
            const QJsonObject o = value.toObject();
            if (o.value("role").toString() == QLatin1String("list"))
                lists.insert(o.value("path").toString());
            if (o.value("role").toString() == QLatin1String("dialog")
                && o.value("states").toArray().contains(QLatin1String("showing")))
                sheet = o.value("path").toString();
        }
        const auto within = [&parents](QString path, const QString &ancestor) {
            while (!path.isEmpty() && path != ancestor)
                path = parents.value(path);
            return !path.isEmpty();
        };

        QVERIFY2(m_bus.listen(kApp, &why), qPrintable(why));
        qsizetype seen = 0;
        const auto press = [&](const QString &key) {
            const QList<QJsonObject> focused = focusAfter(program, m_bus, key, seen);
            if (!focused.isEmpty() && said(focused.last()) == look)
                program.screenshot(QStringLiteral("tab_%1.png").arg(QString::fromLatin1(QTest::currentDataTag())));
            return focused;
        };

        QSet<QString> reached;
        QSet<QString> listsWalked;
        QStringList order;
        QString first;
        for (int stop = 0; stop < 200; ++stop) {
            const QList<QJsonObject> focused = press(QStringLiteral("Tab"));
            QVERIFY2(
                !focused.isEmpty(),
                qPrintable(QStringLiteral("Tab moved the focus nowhere after: ") + order.join(QStringLiteral(" | "))));
            const QString now = focused.last().value("path").toString();
            if (std::any_of(focused.cbegin(), focused.cend(),
                            [&first](const QJsonObject &e) { return e.value("path").toString() == first; }))
                break; // round the whole page
            if (first.isEmpty())
                first = now;
            for (const QJsonObject &e : focused) {
                reached.insert(e.value("path").toString());
                order << said(e);
            }
            // A list: the arrows move the focus to another of its items.
            const QString list = parents.value(now);
            if (lists.contains(list) && !listsWalked.contains(list)) {
                // Down in a column, Right in a row.
                QList<QJsonObject> moved = press(QStringLiteral("Down"));
                if (moved.isEmpty())
                    moved = press(QStringLiteral("Right"));
                QVERIFY2(!moved.isEmpty() && moved.last().value("path").toString() != now,
                         qPrintable(QStringLiteral("the arrows moved nowhere from ") + said(focused.last())));
                listsWalked.insert(list);
                for (const QJsonObject &e : moved) {
                    reached.insert(e.value("path").toString());
                    order << QStringLiteral("(arrow) ") + said(e);
                }
            }
        }
        QVERIFY2(!first.isEmpty(), "no Tab stop at all");

        QStringList unreached;
        QJsonArray walked;
        for (const QJsonValue &value : tree) {
            const QJsonObject o = value.toObject();
            const QString path = o.value("path").toString();
            if (reached.contains(path))
                walked.append(o);
            if (!isActionable(o) || reached.contains(path))
                continue;
            if (listsWalked.contains(parents.value(path)))
                continue;
            if (!sheet.isEmpty() && !within(path, sheet))
                continue; // behind the open sheet, out of reach until it closes
            unreached << said(o) + QStringLiteral(" {") + ReaderChecks::statesOf(o).join(QLatin1Char(','))
                    + QLatin1Char('}');
        }
        keepLines(QStringLiteral("tab_order_") + QString::fromLatin1(QTest::currentDataTag()),
                  QStringList{QStringLiteral("stops: %1").arg(order.size()), QStringLiteral("by role:")}
                      + ReaderChecks::countByRole(walked, [](const QJsonObject &) { return true; })
                      + QStringList{QStringLiteral("order:")} + order);
        QVERIFY2(unreached.isEmpty(), qPrintable(QStringLiteral("never reached by Tab:\n") + unreached.join('\n')));
        closeCleanly(program);
    }

    // A control reached by the keyboard does what a click does, on Enter or on Space.
    void keysActivate_data()
    {
        QTest::addColumn<QString>("control"); // as the bus names it when it takes the focus (its start)
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<Heard>("outcome");
        const auto focusOn = [](const QString &heading) {
            return Heard([heading](AccessibilityBus &bus) { return focusPath(bus.tree(kApp)).value(0) == heading; });
        };
        const auto saidName = [](const QString &text) {
            return Heard([text](AccessibilityBus &bus) { return heardName(bus, text); });
        };
        QTest::newRow("enter on play") << QStringLiteral("push button: 朗诵本段") << QStringList{"Return"}
                                       << saidName(QStringLiteral("正在朗诵 第1章 第1节"));
        // Space on the page plays the recitation, but not while a button has the focus.
        QTest::newRow("space on copy") << QStringLiteral("push button: 复制") << QStringList{"space"}
                                       << saidName(QStringLiteral("已复制到剪贴板"));
        // Left is the next verse (right to left); the first verse said is the one Enter recites from.
        QTest::newRow("arrows and enter on the verses")
            << QStringLiteral("paragraph: ") << QStringList{"Left", "Return"} << Heard([](AccessibilityBus &bus) {
                   const QList<QJsonObject> events = bus.events();
                   const auto first = std::find_if(events.cbegin(), events.cend(), [](const QJsonObject &e) {
                       return e.value("name").toString().startsWith(QStringLiteral("正在朗诵"));
                   });
                   return first != events.cend()
                       && first->value("name").toString() == QStringLiteral("正在朗诵 第1章 第2节");
               });
        QTest::newRow("enter on the subject")
            << QStringLiteral("push button: 第1章「开端章」第1至7节") << QStringList{"Return"}
            << focusOn(QStringLiteral("heading: 第1章「开端章」第1至7节"));
        QTest::newRow("down and enter in the chapters")
            << QStringLiteral("push button: 1. 第一章    开端章") << QStringList{"Down", "Return"}
            << focusOn(QStringLiteral("heading: 第2章"));
        QTest::newRow("space on continuous play")
            << QStringLiteral("check box: 连续播放") << QStringList{"space"} << Heard([](AccessibilityBus &bus) {
                   const QJsonArray tree = bus.tree(kApp);
                   return std::any_of(tree.begin(), tree.end(), [](const QJsonValue &v) {
                       return said(v.toObject()) == QStringLiteral("check box: 连续播放")
                           && ReaderChecks::statesOf(v.toObject()).contains(QLatin1String("checked"));
                   });
               });
    }

    void keysActivate()
    {
        QFETCH(QString, control);
        QFETCH(QStringList, keys);
        QFETCH(Heard, outcome);
        Journey journey(makeMp3(0.5, 440, QDir::tempPath()));
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QString why;
        QVERIFY2(m_bus.listen(kApp, &why), qPrintable(why));
        qsizetype seen = 0;
        QStringList stops;
        QVERIFY2(tabTo(program, m_bus, control, seen, stops), qPrintable(stops.join(QStringLiteral(" | "))));
        for (const QString &key : keys)
            program.key(key);
        QVERIFY2(program.waitUntil([&] { return outcome(m_bus); }), qPrintable(eventLines(m_bus.events()).join('\n')));
        closeCleanly(program);
    }

    // Chapter 1's page reads as its introduction, the go-to-verse field, then the cards; its first
    // card as subject, each verse in Arabic with its number, translation, meaning, explanation.
    void cardReadsInOrder()
    {
        // The shipped content gives chapter 1's first range a translation only; an update offers it
        // all three texts.
        Journey journey;
        const QByteArray full =
            updatedDatabase(journey.home.home(),
                            "UPDATE language_range SET total_ayas_meaning = '<p>本段的总体含义。</p>', "
                            "ayas_explaination = '<p>本段的注释。</p>' "
                            "WHERE range_id = (SELECT MIN(id) FROM ranges WHERE sura_id = 1)");
        QVERIFY(!full.isEmpty());
        journey.backend.offer(3, full);
        QVERIFY(tookTheUpdate(journey, 3, reading(journey)));
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QString why;
        const QJsonArray tree = m_bus.tree(kApp, &why);
        QVERIFY2(!tree.isEmpty(), qPrintable(why));

        const auto indexOf = [&tree](const std::function<bool(const QJsonObject &)> &test, qsizetype from = 0) {
            for (qsizetype i = from; i < tree.size(); ++i)
                if (test(tree.at(i).toObject()))
                    return i;
            return qsizetype(-1);
        };
        const auto named = [](const QString &role, const QString &start) {
            return [role, start](const QJsonObject &o) {
                return o.value("role").toString() == role && o.value("name").toString().startsWith(start);
            };
        };
        const qsizetype introduction = indexOf(named(QStringLiteral("label"), QStringLiteral("第1章「开端章」简介：")));
        const qsizetype goToVerse = indexOf(named(QStringLiteral("text"), QStringLiteral("跳转到经文")));
        const qsizetype card = indexOf(named(QStringLiteral("panel"), QStringLiteral("段落：")));
        QVERIFY2(introduction >= 0 && goToVerse > introduction && card > goToVerse,
                 qPrintable(ReaderChecks::transcript(tree).join('\n')));

        // The card's objects, in the order a reader moves through them.
        const int depth = tree.at(card).toObject().value("depth").toInt();
        QJsonArray inCard;
        for (qsizetype i = card + 1; i < tree.size() && tree.at(i).toObject().value("depth").toInt() > depth; ++i)
            inCard.append(tree.at(i));
        QStringList heard;
        static const QRegularExpression verse(QStringLiteral("^阿拉伯语，第 (\\d+) 节$"));
        for (const QJsonValue &value : inCard) {
            const QJsonObject o = value.toObject();
            const QString name = o.value("name").toString();
            const QRegularExpressionMatch m = verse.match(o.value("description").toString());
            if (o.value("description").toString() == QStringLiteral("打开本段"))
                heard << QStringLiteral("subject ") + name;
            else if (m.hasMatch())
                heard << QStringLiteral("verse ") + m.captured(1);
            else if (o.value("role").toString() == QLatin1String("label"))
                heard << name.section(QStringLiteral("："), 0, 0);
        }
        keep(QStringLiteral("chapter1_first_card"), inCard, false);
        QCOMPARE(heard,
                 (QStringList{QStringLiteral("subject 第1章「开端章」第1至7节"), "verse 1", "verse 2", "verse 3",
                              "verse 4", "verse 5", "verse 6", "verse 7", QStringLiteral("【译文】"),
                              QStringLiteral("【总体含义】"), QStringLiteral("【注释】")}));
        // Each verse is its Arabic text.
        const qsizetype first =
            indexOf([](const QJsonObject &o) { return verse.match(o.value("description").toString()).hasMatch(); });
        QVERIFY(tree.at(first).toObject().value("name").toString().contains(
            QRegularExpression(QStringLiteral("\\p{Arabic}"))));
        closeCleanly(program);
    }

    // What changes is said: the verse being recited, the count of search results as they come,
    // a toast.
    void changesAreSpoken()
    {
        Journey journey(makeMp3(0.5, 440, QDir::tempPath()));
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QString why;
        QVERIFY2(m_bus.listen(kApp, &why), qPrintable(why));
        const auto said = [this](const QString &text) { return heardName(m_bus, text); };

        QVERIFY(program.click(QStringLiteral("playButton")));
        QVERIFY2(program.waitUntil([&] { return said(QStringLiteral("正在朗诵 第1章 第1节")); }),
                 qPrintable(eventLines(m_bus.events()).join('\n')));
        QVERIFY(program.waitUntil([&] { return said(QStringLiteral("正在朗诵 第1章 第2节")); }));
        QVERIFY(program.click(QStringLiteral("playButton")));

        QVERIFY(program.reveal(QStringLiteral("chapterList"), QStringLiteral("copyButton"), 1));
        QVERIFY(program.click(QStringLiteral("copyButton")));
        QVERIFY2(program.waitUntil([&] { return said(QStringLiteral("已复制到剪贴板")); }),
                 qPrintable(eventLines(m_bus.events()).join('\n')));

        QVERIFY(search(program, QStringLiteral("石榴")));
        QVERIFY2(program.waitUntil([&] { return said(QStringLiteral("找到 3 条结果")); }),
                 qPrintable(eventLines(m_bus.events()).join('\n')));
        QVERIFY(openMenuEntry(program, 2, QStringLiteral("fontSizeSlider")));
        QVERIFY2(program.waitUntil([&] { return said(QStringLiteral("已打开：设置")); }),
                 qPrintable(eventLines(m_bus.events()).join('\n')));
        keepLines(QStringLiteral("events"), eventLines(m_bus.events()));
        closeCleanly(program);
    }

    // A read that fails is said at once with how to try again, and its retry button is a control
    // a reader can reach, by its name.
    void failedReadIsSpoken()
    {
        Journey journey;
        const QByteArray broken =
            updatedDatabase(journey.home.home(), "UPDATE suras SET created_at = 'unreadable' WHERE id = 2");
        QVERIFY(!broken.isEmpty());
        journey.backend.offer(3, broken);
        QVERIFY(tookTheUpdate(journey, 3, reading(journey)));
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QString why;
        QVERIFY2(m_bus.listen(kApp, &why), qPrintable(why));
        QVERIFY(program.click(QStringLiteral("chapterRow2")));
        const QString spoken = QStringLiteral("内容读取失败，请稍后重试。按“重试”再试一次");
        QVERIFY2(program.waitUntil([&] { return heardName(m_bus, spoken); }),
                 qPrintable(eventLines(m_bus.events()).join('\n')));
        // Tab goes on from where the reader is to the retry button, which says what it does.
        qsizetype seen = m_bus.events().size();
        QStringList stops;
        QVERIFY2(
            tabTo(program, m_bus, QStringLiteral("push button: 重试"), seen, stops),
            qPrintable(QStringLiteral("Tab never reached the retry button: ") + stops.join(QStringLiteral(" | "))));
        closeCleanly(program);
    }

    // After every navigation the focus is on the new page's heading, which says where the reader is.
    void navigationFocusesTheHeading_data()
    {
        QTest::addColumn<Steps>("go");
        QTest::addColumn<QString>("heading");
        QTest::newRow("start") << Steps([](ProgramSession &) { return true; }) << QStringLiteral("heading: 第1章");
        QTest::newRow("chapter from the drawer")
            << Steps([](ProgramSession &p) { return p.click(QStringLiteral("chapterRow2")); })
            << QStringLiteral("heading: 第2章");
        QTest::newRow("range by its subject")
            << Steps([](ProgramSession &p) { return p.click(QStringLiteral("subjectButton")); })
            << QStringLiteral("heading: 第1章「开端章」第1至7节");
        QTest::newRow("search results") << Steps([](ProgramSession &p) { return search(p, QStringLiteral("石榴")); })
                                        << QStringLiteral("heading: 搜索结果");
        QTest::newRow("back") << Steps([](ProgramSession &p) {
            return p.click(QStringLiteral("subjectButton")) && p.waitForItem(QStringLiteral("backButton"))
                && (void(QTest::qWait(800)), p.click(QStringLiteral("backButton")));
        }) << QStringLiteral("heading: 第1章");
    }

    void navigationFocusesTheHeading()
    {
        QFETCH(Steps, go);
        QFETCH(QString, heading);
        Journey journey;
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        QVERIFY(go(program));
        QVERIFY2(program.waitUntil([&] { return focusPath(m_bus.tree(kApp)).value(0) == heading; }),
                 qPrintable(focusPath(m_bus.tree(kApp)).join(QStringLiteral(" < "))));
        closeCleanly(program);
    }

    // A sheet keeps the focus inside while it is open, whatever the Tab presses, and gives it back
    // where it was when it closes.
    void sheetsKeepAndReturnTheFocus()
    {
        Journey journey;
        ProgramSession program(reading(journey));
        startOnChapterOne(program);
        program.key(QStringLiteral("ctrl+g"));
        QString why;
        QVERIFY2(program.waitUntil(
                     [&] { return focusPath(m_bus.tree(kApp)).value(0) == QStringLiteral("text: 跳转到经文"); }),
                 qPrintable(focusPath(m_bus.tree(kApp)).join(QStringLiteral(" < "))));
        program.key(QStringLiteral("F1"));
        QVERIFY(program.waitForItem(QStringLiteral("shortcutsClose")));
        const QString dialog = QStringLiteral("dialog: 键盘快捷键");
        for (int press = 0; press < 6; ++press) {
            program.key(press % 3 == 2 ? QStringLiteral("shift+Tab") : QStringLiteral("Tab"));
            QTest::qWait(150);
            const QJsonArray tree = m_bus.tree(kApp, &why);
            const QStringList path = focusPath(tree);
            if (!path.contains(dialog))
                keep(QStringLiteral("focus_left_the_sheet"), tree);
            QVERIFY2(path.contains(dialog), qPrintable(path.join(QStringLiteral(" < ")) + why));
        }
        program.key(QStringLiteral("Escape"));
        QVERIFY(program.waitUntil([&] { return !program.has(QStringLiteral("shortcutsClose")); }));
        QVERIFY2(program.waitUntil(
                     [&] { return focusPath(m_bus.tree(kApp)).value(0) == QStringLiteral("text: 跳转到经文"); }),
                 qPrintable(focusPath(m_bus.tree(kApp)).join(QStringLiteral(" < "))));
        closeCleanly(program);
    }
};

QTEST_MAIN(ScreenReaderTest)
#include "screen_reader_test.moc"
