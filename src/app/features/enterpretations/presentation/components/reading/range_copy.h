#pragma once

#include "features/enterpretations/data/models/range.h"
#include "features/enterpretations/data/models/verse.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>
#include <QSizeF>
#include <QString>

namespace mirvale {

class Container;

// The card's copy action: the range as plain text on the clipboard (through the share facility).
class RangeCopy : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr const char *kCopiedKey = "Range_copied";

    explicit RangeCopy(QQmlEngine *engine, QObject *parent = nullptr);
    static RangeCopy *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    // The subject, each verse in Arabic followed by its number, the translation without markup, and
    // a reference line "chapter:from-to" with the range's link; lines end with CR LF as the shared
    // text's do.
    [[nodiscard]] static QString plainText(const Range &range, const QList<Verse> &verses, const QString &productSite);
    static QCoro::Task<> copyRange(Container *container, qint64 rangeId, QSizeF windowSize);
    Q_INVOKABLE void copy(qint64 rangeId, QSizeF windowSize);

private:
    QQmlEngine *m_engine;
};

} // namespace mirvale
