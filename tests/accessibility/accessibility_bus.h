#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// A private session D-Bus with the AT-SPI bus and registry on it, as a desktop gives a screen reader,
// and a reader of it: the system Python's AT-SPI bindings walking a program's accessible tree or
// listening to the events the program raises.
class AccessibilityBus
{
public:
    AccessibilityBus();
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus &) = delete;
    AccessibilityBus &operator=(const AccessibilityBus &) = delete;

    // Starts the session bus and the AT-SPI bus launcher; on failure `why` says what happened.
    bool start(QString *why = nullptr);
    // NAME=value pairs a program needs to be read through this bus.
    [[nodiscard]] QStringList programEnvironment() const;

    // The accessible tree of the application `app` (its objects in reading order, each with role,
    // name, description, states, depth, its path on the bus, and text or value where it has them);
    // empty when not found.
    [[nodiscard]] QJsonArray tree(const QString &app, QString *why = nullptr) const;

    // Listens to `app`'s events from now on (see events()).
    bool listen(const QString &app, QString *why = nullptr);
    // The events heard so far, oldest first (type, role, name, path, data).
    [[nodiscard]] QList<QJsonObject> events();

private:
    [[nodiscard]] QProcessEnvironment readerEnvironment() const;

    // The launcher keeps its socket in the runtime folder: one of its own, so that another run
    // starting or ending its bus at the same time cannot take this one away.
    QTemporaryDir m_runtime;
    QProcess m_bus;
    QProcess m_launcher;
    QProcess m_listener;
    QString m_address;
    QByteArray m_heard;
    QList<QJsonObject> m_events;
};

// The checks a screen reader's user relies on, over a walked tree.
namespace ReaderChecks {
// Every control a user can reach (focusable and showing) with what is wrong with it: no role, no
// name, a name that is an icon's file name or no Chinese at all. Empty when all are fine.
[[nodiscard]] QStringList unnamedControls(const QJsonArray &tree);
// "role: count" lines, most common role first.
[[nodiscard]] QStringList countByRole(const QJsonArray &tree, const std::function<bool(const QJsonObject &)> &keep);
[[nodiscard]] bool isShowingControl(const QJsonObject &object);
// The object's states by their AT-SPI names ("focusable", "showing", "checked", …).
[[nodiscard]] QStringList statesOf(const QJsonObject &object);
// What a screen reader reads of the objects (those showing, or all), one line each
// ("role: name (description) {states}").
[[nodiscard]] QStringList transcript(const QJsonArray &tree, bool showingOnly = true);
} // namespace ReaderChecks
