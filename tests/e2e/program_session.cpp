/*
 * Runs the built program as a child process and drives it from outside. start() hands over
 * settings as environment variables, then waits for a mapped window and for a local socket; input
 * needs the window and inspection needs the socket, so a successful start() comes first. Questions
 * go over the socket as one line of JSON and are answered by one line, while pointer and keyboard
 * input goes through xdotool. To hit an item, its position is asked for over the socket and then
 * used as the window coordinates of the input.
 */
#include "program_session.h"

#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <ctime>
#include <unistd.h>

namespace {
constexpr int kStartTimeoutMs = 40000;
constexpr int kRequestTimeoutMs = 10000;
const QByteArray kTitle = "Mirvale";
constexpr qint64 kDoubleClickGapMs = 700;

// Coordinates go to xdotool as whole pixels: 12.6 becomes "13".
QString number(qreal value) { return QString::number(qRound(value)); }

// Where the program saves the pictures asked of it.
QString picturesDir() { return TestEnvironment::outputDir() + QStringLiteral("/e2e"); }

// The middle of the part of an item that shows.
QPointF shownMiddle(const QJsonObject &item)
{
    // Aiming at the part that shows still hits an item that is half scrolled away: with x 10 and
    // width 80 the result is x 50. Without a "shown" object every value reads as 0.
    const QJsonObject shown = item.value(QLatin1String("shown")).toObject();
    return {shown.value(QLatin1String("x")).toDouble() + shown.value(QLatin1String("width")).toDouble() / 2,
            shown.value(QLatin1String("y")).toDouble() + shown.value(QLatin1String("height")).toDouble() / 2};
}
} // namespace

ProgramSession::ProgramSession(Options options)
    : m_options(std::move(options))
    , m_socketName(
          QDir::temp().filePath(QStringLiteral("mirvale-inspect-%1").arg(QRandomGenerator::global()->generate())))
{
    m_process.setProgram(QStringLiteral(MIRVALE_PROGRAM));
    // This runs only while events are processed or the process is waited for; log() fetches what
    // has come in since.
    QObject::connect(&m_process, &QProcess::readyReadStandardError,
                     [this] { m_log += m_process.readAllStandardError(); });
}

ProgramSession::~ProgramSession()
{
    // Covers a test that ends without close(), or whose close() timed out, so that no program is
    // left on the display.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

bool ProgramSession::start(QString *why)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment(); // HOME from TestEnvironment
    environment.remove(QStringLiteral("MIRVALE_DATA_DIR")); // the program finds its data folder itself
    environment.insert(QStringLiteral("MIRVALE_BACKEND_URL"), m_options.backendUrl);
    environment.insert(QStringLiteral("MIRVALE_RECITATION_URL"), m_options.recitationUrl);
    environment.insert(QStringLiteral("MIRVALE_INSPECT_SOCKET"), m_socketName);
    QDir().mkpath(picturesDir());
    environment.insert(QStringLiteral("MIRVALE_INSPECT_PICTURES"), QDir(picturesDir()).absolutePath());
    if (m_options.timing)
        environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("mirvale.timing.debug=true"));
    // Removals come before additions, so a name in both lists ends up set. The additions come last
    // and can also replace the variables set above.
    for (const QString &name : m_options.unset)
        environment.remove(name);
    // Only the first equals sign splits the pair: "A=b=c" sets A to "b=c".
    for (const QString &pair : m_options.environment)
        environment.insert(pair.section(QLatin1Char('='), 0, 0), pair.section(QLatin1Char('='), 1));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    m_process.setStandardOutputFile(QProcess::nullDevice());
    // Clears what an earlier run left behind, so that its window or log is not taken for this
    // one's.
    m_log.clear();
    m_window.reset();
    m_socket.reset();

    // The shared display now and then refuses a new connection before any of the program's code runs;
    // such a start is tried again rather than counted against the program.
    for (int attempt = 0; attempt < 3; ++attempt) {
        m_process.start();
        // A program that cannot be launched at all is a final failure and is not tried again.
        if (!m_process.waitForStarted()) {
            if (why)
                *why = m_process.errorString();
            return false;
        }
        (void)waitUntil(
            [&] {
                // The wait also ends when the process does, so a crash at start-up does not use up
                // the whole 40 seconds.
                m_window = m_probe.findMappedWindow(m_process.processId(), kTitle);
                return m_window || m_process.state() == QProcess::NotRunning;
            },
            kStartTimeoutMs);
        // Another attempt needs all three: no window, an ended process and the display message in
        // its log. A program that hangs or fails for another reason leaves the loop.
        if (m_window || m_process.state() != QProcess::NotRunning || !m_log.contains("could not connect to display"))
            break;
        m_log.clear();
    }
    if (!m_window) {
        if (why)
            *why = QStringLiteral("no window; the program wrote:\n") + QString::fromLocal8Bit(log());
        return false;
    }
    const bool connected = waitUntil(
        [&] {
            // The window can be there before the socket listens, so connecting is repeated, each
            // time with a fresh socket, for up to another 40 seconds.
            m_socket = std::make_unique<QLocalSocket>();
            m_socket->connectToServer(m_socketName);
            return m_socket->waitForConnected(500);
        },
        kStartTimeoutMs);
    if (!connected && why)
        *why = QStringLiteral("the inspection socket did not answer; the program wrote:\n")
            + QString::fromLocal8Bit(log());
    return connected;
}

// Gives nothing when the program crashed or was still running after 20 seconds; in the second case
// it is left running, and the destructor kills it.
std::optional<int> ProgramSession::close()
{
    if (m_window && m_process.state() != QProcess::NotRunning)
        m_probe.requestClose(*m_window);
    m_socket.reset();
    if (!waitUntil([&] { return m_process.state() == QProcess::NotRunning; }, 20000))
        return std::nullopt;
    (void)log();
    if (m_process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return m_process.exitCode();
}

bool ProgramSession::isRunning() const { return m_process.state() != QProcess::NotRunning; }
qint64 ProgramSession::pid() const { return m_process.processId(); }

QByteArray ProgramSession::log()
{
    m_log += m_process.readAllStandardError();
    return m_log;
}

std::optional<qint64> ProgramSession::timingMark(const QString &label)
{
    // The label is escaped because it may hold characters with a meaning in patterns. The first
    // matching line counts, so "timing: x at 412 ms after process start" gives 412 for the label
    // x.
    const QRegularExpression line(
        QStringLiteral("timing: %1 at (-?\\d+) ms after process start").arg(QRegularExpression::escape(label)));
    const QRegularExpressionMatch match = line.match(QString::fromUtf8(log()));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1).toLongLong();
}

std::optional<qint64> ProgramSession::peakResidentKib() const
{
    // The process id reads as 0 once the program has ended, and then there is no such file: ask
    // while it runs.
    QFile status(QStringLiteral("/proc/%1/status").arg(m_process.processId()));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QRegularExpression peak(QStringLiteral("VmHWM:\\s+(\\d+) kB"));
    const QRegularExpressionMatch match = peak.match(QString::fromLatin1(status.readAll()));
    return match.hasMatch() ? std::optional<qint64>(match.captured(1).toLongLong()) : std::nullopt;
}

std::optional<qint64> ProgramSession::programClock() const
{
    // Field 22 of /proc/<pid>/stat, counted after the command name, which may hold spaces: the start
    // in clock ticks since boot, the clock the program's own time stamps use.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process.processId()));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray line = stat.readAll();
    // The name stands in parentheses and may hold a closing one itself, so the last one in the
    // line marks its end.
    const qsizetype close = line.lastIndexOf(')');
    bool ok = false;
    // What follows the name starts at field 3, so field 22 is at index 19.
    const qint64 startTicks = close < 0 ? 0 : line.mid(close + 2).split(' ').value(19).toLongLong(&ok);
    timespec now{};
    if (!ok || clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        return std::nullopt;
    // With 100 ticks a second, a start at tick 12345 is 123450 ms after boot; at 125700 ms the
    // program is 2250 ms old. Multiplying before dividing keeps the part below a second.
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000 - startTicks * 1000 / sysconf(_SC_CLK_TCK);
}

bool ProgramSession::track(const QString &name, const QJsonObject &where, bool keep)
{
    return request({{QStringLiteral("op"), QStringLiteral("track")},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("where"), where},
                    {QStringLiteral("keep"), keep}})
        .value(QLatin1String("ok"))
        .toBool();
}

std::pair<std::optional<qint64>, std::optional<qint64>> ProgramSession::tracked(const QString &name)
{
    const QJsonObject answer =
        request({{QStringLiteral("op"), QStringLiteral("tracked")}, {QStringLiteral("name"), name}});
    const auto stamp = [&answer](const char *key) -> std::optional<qint64> {
        // A missing stamp reads as -1 and becomes nothing, while 0 is a real time.
        const qint64 value = answer.value(QLatin1String(key)).toInteger(-1);
        return value >= 0 ? std::optional<qint64>(value) : std::nullopt;
    };
    return {stamp("firstShown"), stamp("lastMoved")};
}

// A lost connection gives an empty object, in which "found" and "ok" read as false, so callers
// need no error path of their own. The call blocks without running the event loop.
QJsonObject ProgramSession::request(const QJsonObject &message)
{
    if (!m_socket || m_socket->state() != QLocalSocket::ConnectedState)
        return {};
    // The newline ends the message. Compact JSON holds no line break of its own, so one message is
    // one line.
    m_socket->write(QJsonDocument(message).toJson(QJsonDocument::Compact) + '\n');
    m_socket->flush();
    QDeadlineTimer deadline(kRequestTimeoutMs);
    while (!m_socket->canReadLine() && !deadline.hasExpired()) {
        // A wait of 100 ms without data is no failure as long as the socket is connected; the loop
        // goes on until a whole line is there or the deadline passes.
        if (!m_socket->waitForReadyRead(100) && m_socket->state() != QLocalSocket::ConnectedState)
            return {};
    }
    return QJsonDocument::fromJson(m_socket->readLine()).object();
}

QJsonObject ProgramSession::item(const QString &name, const QStringList &props, const QJsonObject &where)
{
    return request({{QStringLiteral("op"), QStringLiteral("item")},
                    {QStringLiteral("name"), name},
                    {QStringLiteral("props"), QJsonArray::fromStringList(props)},
                    {QStringLiteral("where"), where}});
}

QJsonValue ProgramSession::property(const QString &name, const QString &prop)
{
    return item(name, {prop}).value(QLatin1String("props")).toObject().value(prop);
}

bool ProgramSession::waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    // Events are handled between the checks, which is how the state of m_process and its log stay
    // up to date. The condition may run many times, so whatever it does besides checking is
    // repeated.
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ProgramSession::waitForItem(const QString &name, int timeoutMs)
{
    return waitUntil([&] { return has(name); }, timeoutMs);
}

QString ProgramSession::screenshot(const QString &fileName)
{
    // The program writes the picture itself, into the folder start() named in its environment;
    // only the file name is sent.
    const QJsonObject answer =
        request({{QStringLiteral("op"), QStringLiteral("grab")}, {QStringLiteral("path"), fileName}});
    return answer.value(QLatin1String("ok")).toBool() ? QDir(picturesDir()).filePath(fileName) : QString();
}

QImage ProgramSession::screenPixels() const { return m_window ? m_probe.screenPixels(*m_window) : QImage(); }

bool ProgramSession::xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    const bool done = tool.waitForFinished(10000) && tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
    if (!done)
        qWarning().noquote() << "xdotool" << arguments.join(QLatin1Char(' '))
                             << "failed:" << tool.readAllStandardError();
    // Let the program take the input in before anyone looks.
    QTest::qWait(30);
    return done;
}

void ProgramSession::moveTo(QPointF point)
{
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QStringLiteral("--window"),
             QString::number(*m_window), number(point.x()), number(point.y())});
}

void ProgramSession::clickAt(QPointF point)
{
    // A second click on the same spot right after the first would be taken as a double click.
    if (m_lastClick.isValid() && m_lastClick.elapsed() < kDoubleClickGapMs
        && (point - m_lastClickPoint).manhattanLength() < 8)
        QTest::qWait(int(kDoubleClickGapMs - m_lastClick.elapsed()));
    m_lastClick.start();
    m_lastClickPoint = point;
    xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(*m_window), number(point.x()),
             number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
}

QJsonObject ProgramSession::settledItem(const QString &name, const QJsonObject &where)
{
    // Sheets rise and pages slide: wait until the item stays where it is. A page's slide runs on an
    // animator, which moves no item's position until it ends: wait for the navigator first.
    (void)waitUntil([&] { return !property(QStringLiteral("contentNavigator"), QStringLiteral("busy")).toBool(); },
                    5000);
    // Two equal answers at least 80 ms apart count as standing still. An item that stays missing
    // settles too, so callers must check "found"; one still moving after 5 seconds is returned as
    // last seen.
    QJsonObject found = item(name, {}, where);
    (void)waitUntil(
        [&] {
            QTest::qWait(80);
            const QJsonObject again = item(name, {}, where);
            const bool still = again == found;
            found = again;
            return still;
        },
        5000);
    return found;
}

bool ProgramSession::click(const QString &name, std::optional<QPointF> offset, const QJsonObject &where)
{
    const QJsonObject found = settledItem(name, where);
    if (!found.value(QLatin1String("found")).toBool())
        return false;
    const QPointF topLeft(found.value(QLatin1String("x")).toDouble(), found.value(QLatin1String("y")).toDouble());
    // An offset counts from the item's own top left corner, not from that of the part that shows.
    clickAt(offset ? topLeft + *offset : shownMiddle(found));
    return true;
}

bool ProgramSession::wheel(const QString &name, int notches)
{
    const QJsonObject found = item(name);
    if (!found.value(QLatin1String("found")).toBool() || notches == 0)
        return false;
    const QPointF middle = shownMiddle(found);
    // Buttons 4 and 5 are the wheel turned up and down.
    return xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), QString::number(*m_window),
                    number(middle.x()), number(middle.y()), QStringLiteral("click"), QStringLiteral("--repeat"),
                    QString::number(std::abs(notches)), QStringLiteral("--delay"), QStringLiteral("15"),
                    notches > 0 ? QStringLiteral("5") : QStringLiteral("4")});
}

std::optional<QRect> ProgramSession::windowGeometry() const
{
    if (!m_window)
        return std::nullopt;
    return m_probe.geometry(*m_window);
}

void ProgramSession::drag(QPointF from, QPointF to)
{
    // The whole drag is one xdotool command, so the button is not left pressed between separate
    // calls and the pauses are kept by the tool.
    const QString window = QString::number(*m_window);
    QStringList steps{
        QStringLiteral("mousemove"), QStringLiteral("--window"), window, number(from.x()), number(from.y()),
        QStringLiteral("mousedown"), QStringLiteral("1")};
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        // From (0, 0) to (80, 40) the first stop is (10, 5) and the eighth is the target itself,
        // about a quarter of a second later.
        const QPointF at = from + (to - from) * (qreal(i) / kSteps);
        steps << QStringLiteral("sleep") << QStringLiteral("0.03") << QStringLiteral("mousemove")
              << QStringLiteral("--window") << window << number(at.x()) << number(at.y());
    }
    steps << QStringLiteral("sleep") << QStringLiteral("0.05") << QStringLiteral("mouseup") << QStringLiteral("1");
    xdotool(steps);
}

void ProgramSession::type(const QString &text)
{
    xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text});
}

bool ProgramSession::typeInto(const QString &field, const QString &text)
{
    // xdotool types a character outside the keyboard map by mapping a spare key to it for a moment:
    // on a busy display the program may read the key after the map went back, and gets nothing or
    // another character. What did not arrive is typed again, what arrived wrong is taken back.
    const auto current = [&] { return property(field, QStringLiteral("text")).toString(); };
    // Each round starts from a field meant to hold the first i characters and ends with one more,
    // or gives up after six attempts. Text already in the field is removed by the first round.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QString done = text.left(i);
        const QString wanted = text.left(i + 1);
        bool arrived = false;
        for (int attempt = 0; attempt < 6 && !arrived; ++attempt) {
            QString now = current();
            if (now != done && now != wanted) {
                // Only what follows the common start is taken back: with "ab" done and "axb" in
                // the field, two backspaces leave "a", and "b" is typed again. This relies on the
                // cursor being at the end.
                qsizetype common = 0;
                while (common < now.size() && common < done.size() && now.at(common) == done.at(common))
                    ++common;
                for (qsizetype extra = now.size() - common; extra > 0; --extra)
                    key(QStringLiteral("BackSpace"));
                (void)waitUntil([&] { return current() == done.left(common); }, 2000);
                type(done.mid(common));
                (void)waitUntil([&] { return current() == done; }, 3000);
                now = current();
            }
            // If the character came in late, the field already holds what is wanted, and typing it
            // again would double it.
            if (now == done) {
                // The wait ends when anything arrives, right or wrong; the comparison after it
                // decides.
                type(text.mid(i, 1));
                (void)waitUntil([&] { return current().size() > i; }, 3000);
            }
            arrived = current() == wanted;
        }
        if (!arrived)
            return false;
    }
    return true;
}

void ProgramSession::key(const QString &keys) { xdotool({QStringLiteral("key"), keys}); }

bool ProgramSession::scrollToTheEnd(const QString &list, const std::function<bool()> &done)
{
    return waitUntil(
        [&] {
            // The list is measured anew in each round, since its place and size may change as
            // pages arrive.
            const QJsonObject view = item(list);
            const QPointF topRight(view.value(QLatin1String("x")).toDouble()
                                       + view.value(QLatin1String("width")).toDouble() - 4,
                                   view.value(QLatin1String("y")).toDouble());
            const qreal height = view.value(QLatin1String("height")).toDouble();
            wheel(list, 40);
            // The drag runs 4 pixels inside the right edge, from 40 below the top to 200 past the
            // bottom: for a height of 600, from 40 to 800.
            drag(topRight + QPointF(0, 40), topRight + QPointF(0, height + 200));
            return done();
        },
        120000);
}

bool ProgramSession::reveal(const QString &list, const QString &name, int notch)
{
    constexpr int kMostTurns = 200;
    for (int turn = 0; turn < kMostTurns; ++turn) {
        // An item looked for during a scroll could be gone again by the time the caller clicks it,
        // so the list must rest first.
        if (!waitUntil([&] { return !property(list, QStringLiteral("moving")).toBool(); }, 5000))
            return false;
        if (has(name))
            return true;
        // A notch of 0 or a list that does not show ends the search here.
        if (!wheel(list, notch))
            return false;
    }
    return false;
}
