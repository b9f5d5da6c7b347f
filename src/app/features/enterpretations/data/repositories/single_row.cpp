/*
 * Guards single-row reads and builds bound values. The reference singleRow returns points into the
 * caller's rows, so those must stay alive while it is used.
 */
#include "features/enterpretations/data/repositories/single_row.h"

namespace mirvale {

const SqlRow &singleRow(const SqlRows &rows, const char *what)
{
    if (rows.size() != 1)
        throw DatabaseError(
            QStringLiteral("expected exactly one row for %1, found %2").arg(QString::fromUtf8(what)).arg(rows.size()));
    return rows.first();
}

QVariantList boundValues(qint64 value) { return {value}; }

QVariantList boundValues(qint64 first, qint64 second) { return {first, second}; }

} // namespace mirvale
