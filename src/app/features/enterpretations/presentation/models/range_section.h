#pragma once

#include "features/enterpretations/presentation/models/range_block.h"

#include <QList>
#include <QObject>
#include <QQmlEngine>
#include <QString>

namespace mirvale {

// One commentary text of a range card: its title ("" for none), the whole as renderable HTML, the
// same in blocks, and which text of the range it is (Highlight::sectionName's names: "translation",
// "explanation" or "meaning"), for what the reader marks in it.
struct RangeSection
{
    Q_GADGET
    QML_VALUE_TYPE(rangeSection)
    Q_PROPERTY(QString title MEMBER title CONSTANT FINAL)
    Q_PROPERTY(QString html MEMBER html CONSTANT FINAL)
    Q_PROPERTY(QList<mirvale::RangeBlock> blocks MEMBER blocks CONSTANT FINAL)
    Q_PROPERTY(QString kind MEMBER kind CONSTANT FINAL)
public:
    QString title;
    QString html;
    QList<RangeBlock> blocks;
    QString kind;

    bool operator==(const RangeSection &) const = default;
};

} // namespace mirvale
