#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>
#include <QVariant>

namespace mirvale {

class Container;

// What the reading views do outside themselves: open pages, share a range's link, open the note form.
class ReadingActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr const char *kNoteFormType = "RangeReporter";
    static constexpr const char *kLinkCopiedKey = "Link_copied";

    explicit ReadingActions(QQmlEngine *engine, QObject *parent = nullptr);
    static ReadingActions *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // Hands the range's share text to the share facility with the window's size, then says that the
    // link was copied (the desktop's share facility is the clipboard).
    static QCoro::Task<> shareRange(Container *container, qint64 rangeId, QSizeF windowSize);
    [[nodiscard]] static QString shareTextFor(Container &container, qint64 rangeId);
    // Any text shared from the program: through the share facility, then the "copied" toast.
    static QCoro::Task<> shareAndConfirm(Container *container, QSizeF windowSize, QString text);
    Q_INVOKABLE void share(qint64 rangeId, QSizeF windowSize);

    // The note form for a range, as a dialog over the master page. The form is its own component,
    // RangeReporter, taking `rangeId`; while the program has none this does nothing.
    static bool openNoteForm(Container &container, qint64 rangeId);
    Q_INVOKABLE bool openNoteForm(qint64 rangeId);

    Q_INVOKABLE void openRange(qint64 rangeId);

    // A link clicked in a commentary text: an http, https or mailto address goes to the system's URL
    // opener; any other link does nothing. Whether the link was handed on.
    [[nodiscard]] static bool opensExternally(const QString &link);
    static bool openLink(Container &container, const QString &link);
    Q_INVOKABLE bool openLink(const QString &link);

private:
    [[nodiscard]] Container *container() const;

    QQmlEngine *m_engine;
};

} // namespace mirvale
