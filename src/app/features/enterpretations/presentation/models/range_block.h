#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// One block of a long commentary text, laid out on its own so that the first can be drawn before the
// rest are made. `gap` is the space above it: the paragraph spacing the one text would have had there.
struct RangeBlock
{
    Q_GADGET
    QML_VALUE_TYPE(rangeBlock)
    Q_PROPERTY(QString html MEMBER html CONSTANT FINAL)
    Q_PROPERTY(qreal gap MEMBER gap CONSTANT FINAL)
public:
    QString html;
    qreal gap = 0;

    bool operator==(const RangeBlock &) const = default;
};

} // namespace mirvale
