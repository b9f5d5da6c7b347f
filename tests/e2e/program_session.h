#pragma once

#include "x11_probe.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QPointF>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QLocalSocket;

// The built program, started as a user starts it, on the test display, and driven like a user drives
// it: real pointer and keyboard input through xdotool. What the window shows is read through the
// program's inspection socket (item positions and properties, window pictures), never changed.
class ProgramSession
{
public:
    struct Options
    {
        QString backendUrl;      // MIRVALE_BACKEND_URL
        QString recitationUrl;   // MIRVALE_RECITATION_URL
        QStringList environment; // more NAME=value pairs
        bool timing = false;     // print the start-up time stamps
        QStringList unset;       // variables taken out of the inherited environment
    };

    explicit ProgramSession(Options options);
    ~ProgramSession();
    ProgramSession(const ProgramSession &) = delete;
    ProgramSession &operator=(const ProgramSession &) = delete;

    // Starts the program and waits until its window is mapped and its inspection socket answers.
    // On failure `why` says what happened.
    bool start(QString *why = nullptr);
    // Closes the window as a window manager would and waits for the program to end; its exit code.
    std::optional<int> close();
    [[nodiscard]] bool isRunning() const;
    [[nodiscard]] qint64 pid() const;
    // The environment the program was started with (for starting another copy beside it).
    [[nodiscard]] QProcessEnvironment environment() const { return m_process.processEnvironment(); }
    // The program's standard error so far.
    [[nodiscard]] QByteArray log();
    // The time stamp a timing run printed for `label`, in ms after process start.
    [[nodiscard]] std::optional<qint64> timingMark(const QString &label);
    // Peak resident memory of the program so far (VmHWM), in KiB.
    [[nodiscard]] std::optional<qint64> peakResidentKib() const;

    // The program's own clock: milliseconds since its process started, as its time stamps count them.
    [[nodiscard]] std::optional<qint64> programClock() const;
    // Looks at every frame the program presents from now on for the item (as item() finds it); then
    // when a frame first showed it and when one last showed it moved or resized, on the program's
    // clock (nothing for not yet). With `keep`, the items tracked so far stay tracked beside it;
    // tracked() without a name tells of the item tracked last.
    bool track(const QString &name, const QJsonObject &where = {}, bool keep = false);
    [[nodiscard]] std::pair<std::optional<qint64>, std::optional<qint64>> tracked(const QString &name = {});

    // Where the window lies on the display and how big it is, as the X server sees it.
    [[nodiscard]] std::optional<QRect> windowGeometry() const;

    // Inspection: the first visible item with that objectName.
    [[nodiscard]] QJsonObject item(const QString &name, const QStringList &props = {}, const QJsonObject &where = {});
    [[nodiscard]] bool has(const QString &name) { return item(name).value(QLatin1String("found")).toBool(); }
    [[nodiscard]] QJsonValue property(const QString &name, const QString &prop);
    // Polls `condition` (with the event loop running) until it holds or the time is up.
    static bool waitUntil(const std::function<bool()> &condition, int timeoutMs = 20000);
    bool waitForItem(const QString &name, int timeoutMs = 20000);
    // The item once it has stopped moving (pages slide in, sheets rise).
    QJsonObject settledItem(const QString &name, const QJsonObject &where = {});
    // Saves what the window shows under the test output folder; the file's path, empty on failure.
    QString screenshot(const QString &fileName);

    // What the screen really shows of the window (read from the X server, not drawn by the program).
    [[nodiscard]] QImage screenPixels() const;

    // Real input, at window coordinates.
    void moveTo(QPointF point);
    void clickAt(QPointF point);
    // Clicks the middle of the item's part on screen (or `offset` from its top left); false when none
    // of it shows.
    bool click(const QString &name, std::optional<QPointF> offset = std::nullopt, const QJsonObject &where = {});
    // Turns the wheel over the item by `notches` (positive: down).
    bool wheel(const QString &name, int notches);
    // Presses at `from`, moves to `to` in steps and releases: a drag.
    void drag(QPointF from, QPointF to);
    void type(const QString &text);
    // Types `text` into the field `field` (focused) a character at a time until the field holds it.
    // xdotool lends a spare key to each Chinese character and takes it back at once; a busy program
    // may read the key after that and lose the character, so one that did not arrive is typed again.
    bool typeInto(const QString &field, const QString &text);
    void key(const QString &keys);

    // Turns the wheel and drags the scroll bar of the list down until `done` holds (pages arriving
    // on the way).
    bool scrollToTheEnd(const QString &list, const std::function<bool()> &done);
    // Turns the wheel over the list a notch at a time (negative: up), letting it come to rest, until
    // an item named `name` shows.
    bool reveal(const QString &list, const QString &name, int notch);

private:
    bool xdotool(const QStringList &arguments);
    QJsonObject request(const QJsonObject &message);

    Options m_options;
    QString m_socketName;
    QProcess m_process;
    QByteArray m_log;
    X11Probe m_probe;
    std::optional<std::uint32_t> m_window;
    std::unique_ptr<QLocalSocket> m_socket;
    QElapsedTimer m_lastClick;
    QPointF m_lastClickPoint;
};
