#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QStringList>
#include <QVariantList>

namespace mirvale {

class Container;

// The one list of the program's keyboard shortcuts: the views bind their Shortcut items to it and the
// shortcuts sheet shows it, so the two cannot disagree.
class KeyboardShortcuts : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // [{action, keys (as shown), description (translated)}] in the order the sheet lists them.
    Q_PROPERTY(QVariantList entries READ entries CONSTANT FINAL)
public:
    struct Entry
    {
        const char *action;
        QStringList sequences;
        const char *descriptionKey;
    };

    // Not default-constructible, so the QML engine makes the singleton through create().
    explicit KeyboardShortcuts(Container *container, QObject *parent = nullptr);
    static KeyboardShortcuts *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] static const QList<Entry> &all();
    // The key sequences of an action ("search", "next", …), as Shortcut.sequences takes them; empty
    // for an unknown action.
    Q_INVOKABLE static QVariantList sequences(const QString &action);
    [[nodiscard]] QVariantList entries() const;

private:
    Container *m_container;
    QPointer<QQmlEngine> m_engine; // where the container is found when it was not there at first
};

} // namespace mirvale
