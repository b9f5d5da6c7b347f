/*
 * Runs a private session bus, an accessibility bus launcher on it and Python probe processes, and
 * turns the probe's JSON into objects and text lines that tests can compare. A successful start()
 * has to come first, since it reads the bus address that the launcher, the readers and the tested
 * program are all given through their environment. tree() runs one probe to its end, while
 * listen() leaves one running whose output events() gathers. The ReaderChecks functions work on
 * the walked array alone and need no bus.
 */
#include "accessibility_bus.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

#include <algorithm>

#include <signal.h>

namespace {
const QString kPython = QStringLiteral("/usr/bin/python3"); // the system one, where python3-gi lives
const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");

// Asks politely first, then forces: up to 3 s after terminate(), and up to 3 s more after kill().
// A process that never started counts as NotRunning, so the destructor can call this after a
// start() that failed halfway.
void stop(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished(3000);
    }
}

// The processes started with this runtime folder: the launcher, its bus and the registry the bus
// starts on demand (which leaves its parent at once, so it is found by its environment).
QList<qint64> startedIn(const QString &runtime)
{
    // Compared with whole NAME=value entries of the environment, so a folder /tmp/a does not also
    // match processes of /tmp/ab.
    const QByteArray mark = "XDG_RUNTIME_DIR=" + runtime.toLocal8Bit();
    QList<qint64> found;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const qint64 pid = entry.toLongLong(&number);
        QFile environment(QStringLiteral("/proc/%1/environ").arg(entry));
        // Entries such as "self" are no numbers and are passed over. A process whose environment
        // cannot be opened, because it has ended or belongs to another user, is left out as well.
        if (number && environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(mark))
            found << pid;
    }
    return found;
}

// Reads the state letter from /proc. A zombie counts as ended: it only waits for its parent to
// collect it, and no signal changes that.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    // The command name stands in parentheses and may hold spaces or parentheses itself, so the
    // search is for the last ')'. In "42 (my (x)) S 1" the state is two characters after it: "S".
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

// These processes need not be children of the test, so QProcess cannot wait for them and /proc is
// polled instead.
void end(const QList<qint64> &pids)
{
    for (const qint64 pid : pids)
        if (running(pid))
            ::kill(pid_t(pid), SIGTERM);
    // The 3 s are shared by all the processes, not given to each; whatever still runs afterwards
    // gets SIGKILL.
    QDeadlineTimer deadline(3000);
    const auto anyLeft = [&pids] { return std::any_of(pids.cbegin(), pids.cend(), running); };
    while (anyLeft() && !deadline.hasExpired())
        QThread::msleep(50);
    for (const qint64 pid : pids)
        if (running(pid))
            ::kill(pid_t(pid), SIGKILL);
}
} // namespace

AccessibilityBus::AccessibilityBus() = default;

AccessibilityBus::~AccessibilityBus()
{
    // Clients go before the bus they are connected to. The runtime folder is a member, so it is
    // removed only after this body has run, when the processes using it have been signalled.
    stop(m_listener);
    stop(m_launcher);
    stop(m_bus);
    // Whatever they started is ended too, wherever it hangs now: the registry leaves its parent.
    if (m_runtime.isValid())
        end(startedIn(m_runtime.path()));
}

bool AccessibilityBus::start(QString *why)
{
    // Returns false so that a failing step can be left with one return. Nothing is stopped here:
    // what has started by then runs on until the destructor.
    const auto fail = [why](const QString &what) {
        if (why)
            *why = what;
        return false;
    };
    m_bus.setProgram(QStringLiteral("dbus-daemon"));
    // With --nofork the daemon stays the child that m_bus holds, so stop() reaches it.
    // --print-address=1 writes the address to standard output, where it is read below.
    m_bus.setArguments({QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
    m_bus.start();
    if (!m_bus.waitForStarted(5000))
        return fail(QStringLiteral("dbus-daemon did not start: ") + m_bus.errorString());
    QDeadlineTimer deadline(10000);
    // Waits for a complete line, because a single read may bring only the first part of the
    // address.
    while (!m_bus.canReadLine() && !deadline.hasExpired())
        m_bus.waitForReadyRead(200);
    m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
    if (m_address.isEmpty())
        return fail(QStringLiteral("dbus-daemon printed no address"));

    // Without DISPLAY the launcher leaves the X root window alone, so the program and the reader
    // find the accessibility bus through this session bus only, never one of another test's.
    QProcessEnvironment environment = readerEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    if (!m_runtime.isValid())
        return fail(QStringLiteral("no runtime folder for the accessibility bus: ") + m_runtime.errorString());
    // The launcher's children inherit this value, and it is also the mark by which startedIn()
    // finds them at the end.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    m_launcher.setProcessEnvironment(environment);
    m_launcher.setProgram(kLauncher);
    m_launcher.setArguments({QStringLiteral("--launch-immediately")});
    m_launcher.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_launcher.start();
    if (!m_launcher.waitForStarted(5000))
        return fail(QStringLiteral("at-spi-bus-launcher did not start: ") + m_launcher.errorString());

    // Ready once the session bus answers for the accessibility bus.
    QProcess ask;
    ask.setProcessEnvironment(readerEnvironment());
    // The deadline that served the address is set anew to 15 s. It is checked between tries only,
    // so the last try can run past it.
    for (deadline.setRemainingTime(15000); !deadline.hasExpired(); QTest::qWait(200)) {
        ask.start(QStringLiteral("dbus-send"),
                  {QStringLiteral("--session"), QStringLiteral("--print-reply"), QStringLiteral("--dest=org.a11y.Bus"),
                   QStringLiteral("/org/a11y/bus"), QStringLiteral("org.a11y.Bus.GetAddress")});
        // A started launcher may not have taken its name on the bus yet, so a failed call just
        // leads to another try. Only a reply that carries an address ends the loop.
        if (ask.waitForFinished(5000) && ask.exitCode() == 0 && ask.readAllStandardOutput().contains("unix:"))
            return true;
    }
    return fail(QStringLiteral("the accessibility bus did not come up"));
}

QProcessEnvironment AccessibilityBus::readerEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    // An inherited value would lead the reader straight to the desktop's accessibility bus instead
    // of asking the private session bus for one.
    environment.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
    return environment;
}

QStringList AccessibilityBus::programEnvironment() const
{
    // Qt on Linux normally turns its accessibility bridge on only when the desktop reports a
    // reader; these variables turn it on without one.
    return {QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + m_address, QStringLiteral("QT_ACCESSIBILITY=1"),
            QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1")};
}

// Each call starts a fresh probe and blocks until it ends, for 60 s at most, so the result is a
// snapshot of that moment.
QJsonArray AccessibilityBus::tree(const QString &app, QString *why) const
{
    QProcess probe;
    probe.setProcessEnvironment(readerEnvironment());
    probe.start(kPython, {QStringLiteral(MIRVALE_ATSPI_PROBE), QStringLiteral("tree"), app});
    if (!probe.waitForFinished(60000)) {
        if (why)
            *why = QStringLiteral("the tree walk did not end");
        probe.kill();
        probe.waitForFinished();
        return {};
    }
    const QJsonObject answer = QJsonDocument::fromJson(probe.readAllStandardOutput()).object();
    // Set on success too, where it may hold warnings from the probe's error output. Callers should
    // judge by whether the array is empty, not by this text. Output that is not a JSON object
    // gives an empty array.
    if (why)
        *why = answer.value(QLatin1String("error")).toString() + QString::fromUtf8(probe.readAllStandardError());
    return answer.value(QLatin1String("objects")).toArray();
}

// Ends an earlier listener and forgets its events, so indexes that a caller keeps into events()
// must start again at 0.
bool AccessibilityBus::listen(const QString &app, QString *why)
{
    stop(m_listener);
    m_heard.clear();
    m_events.clear();
    m_listener.setProcessEnvironment(readerEnvironment());
    m_listener.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_listener.start(kPython, {QStringLiteral(MIRVALE_ATSPI_PROBE), QStringLiteral("listen"), app});
    QDeadlineTimer deadline(20000);
    while (!m_heard.contains("ready\n") && !deadline.hasExpired()) {
        m_listener.waitForReadyRead(200);
        m_heard += m_listener.readAllStandardOutput();
    }
    if (!m_heard.contains("ready\n")) {
        if (why)
            *why = QStringLiteral("the listener did not start");
        return false;
    }
    // Drops everything up to and including "ready" and its newline, 6 characters. Events that came
    // in the same read are kept for events().
    m_heard = m_heard.mid(m_heard.indexOf("ready\n") + 6);
    return true;
}

// Takes what has arrived without waiting for more, so callers poll it. The whole list since
// listen() is returned each time, which lets a caller remember how many it has looked at.
QList<QJsonObject> AccessibilityBus::events()
{
    m_heard += m_listener.readAllStandardOutput();
    qsizetype end = 0;
    // Only complete lines are parsed. From one whole line followed by {"type" the first becomes an
    // event, and the rest stays in m_heard until its newline arrives.
    while ((end = m_heard.indexOf('\n')) >= 0) {
        const QJsonObject event = QJsonDocument::fromJson(m_heard.left(end)).object();
        // A line that is not a JSON object parses to an empty one and is dropped.
        if (!event.isEmpty())
            m_events << event;
        m_heard.remove(0, end + 1);
    }
    return m_events;
}

namespace ReaderChecks {

QStringList statesOf(const QJsonObject &object)
{
    QStringList states;
    for (const QJsonValue &state : object.value(QLatin1String("states")).toArray())
        states << state.toString();
    return states;
}

bool isShowingControl(const QJsonObject &object)
{
    const QStringList states = statesOf(object);
    return states.contains(QLatin1String("focusable")) && states.contains(QLatin1String("showing"));
}

QStringList unnamedControls(const QJsonArray &tree)
{
    // An icon's name as the icon table or a file spells it: "more_vert", "close", "logo.svg".
    static const QRegularExpression iconName(QStringLiteral("^[a-z][a-z0-9_]*(\\.(svg|png))?$|\\.(svg|png)$"));
    // One Han character in the name or the description is enough, so a button named "2" passes if
    // its description is Chinese.
    static const QRegularExpression han(QStringLiteral("\\p{Han}"));
    QStringList faults;
    for (const QJsonValue &value : tree) {
        const QJsonObject object = value.toObject();
        if (!isShowingControl(object))
            continue;
        const QString role = object.value(QLatin1String("role")).toString();
        // Trimmed, so that a name of spaces alone counts as no name.
        const QString name = object.value(QLatin1String("name")).toString().trimmed();
        QString fault;
        // The first rule that applies gives the control's one fault. The empty name has to be
        // tested before the last rule, which a Chinese description alone would satisfy.
        if (role.isEmpty() || role == QLatin1String("unknown") || role == QLatin1String("invalid"))
            fault = QStringLiteral("no role");
        else if (name.isEmpty())
            fault = QStringLiteral("no name");
        else if (iconName.match(name).hasMatch())
            fault = QStringLiteral("an icon's name");
        else if (!han.match(name + object.value(QLatin1String("description")).toString()).hasMatch())
            fault = QStringLiteral("nothing said in Chinese"); // an Arabic verse is said to be one
        if (!fault.isEmpty())
            faults << QStringLiteral("%1 \"%2\" (%3): %4")
                          .arg(role, name, object.value(QLatin1String("description")).toString(), fault);
    }
    return faults;
}

QStringList countByRole(const QJsonArray &tree, const std::function<bool(const QJsonObject &)> &keep)
{
    QMap<QString, int> counts;
    for (const QJsonValue &value : tree)
        if (keep(value.toObject()))
            ++counts[value.toObject().value(QLatin1String("role")).toString()];
    QList<std::pair<int, QString>> sorted;
    // Counts are negated so that a plain ascending sort puts the largest first and equal counts in
    // order of role. With label 5, link 3 and button 3 the pairs sort as (-5, label), (-3,
    // button), (-3, link), and the sign is turned back when printed.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        sorted.append({-it.value(), it.key()});
    std::sort(sorted.begin(), sorted.end());
    QStringList lines;
    for (const auto &[count, role] : sorted)
        lines << QStringLiteral("%1: %2").arg(role).arg(-count);
    return lines;
}

QStringList transcript(const QJsonArray &tree, bool showingOnly)
{
    QStringList lines;
    for (const QJsonValue &value : tree) {
        const QJsonObject object = value.toObject();
        if (showingOnly && !statesOf(object).contains(QLatin1String("showing")))
            continue;
        QString line = object.value(QLatin1String("role")).toString() + QStringLiteral(": ")
            + object.value(QLatin1String("name")).toString();
        const QString description = object.value(QLatin1String("description")).toString();
        if (!description.isEmpty())
            line += QStringLiteral(" (") + description + QLatin1Char(')');
        const QString text = object.value(QLatin1String("text")).toString();
        // Text equal to the name is left out, so that it does not appear twice on the line.
        if (!text.isEmpty() && text != object.value(QLatin1String("name")).toString())
            line += QStringLiteral(" — ") + text;
        QStringList marks;
        // Only states that tell the user something about the object's condition are shown;
        // "showing" or "focusable" would mark nearly every line.
        for (const QString &state : statesOf(object))
            if (state == QLatin1String("checked") || state == QLatin1String("selected")
                || state == QLatin1String("expanded") || state == QLatin1String("focused"))
                marks << state;
        if (!marks.isEmpty())
            line += QStringLiteral(" {") + marks.join(QLatin1Char(',')) + QLatin1Char('}');
        const QString language = object.value(QLatin1String("language")).toString();
        if (!language.isEmpty())
            line += QStringLiteral(" [") + language + QLatin1Char(']');
        // Two spaces for each level: a checked box "A" at depth 2 becomes four spaces and then
        // "check box: A {checked}". An object without a depth is not indented.
        lines << QString(object.value(QLatin1String("depth")).toInt() * 2, QLatin1Char(' ')) + line;
    }
    return lines;
}

} // namespace ReaderChecks
