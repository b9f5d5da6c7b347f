// Peak resident memory of the built program after a reader opens chapter 2 from the drawer and
// scrolls it to its end (all of its ranges paged in), read from the kernel's high-water mark (VmHWM,
// what /usr/bin/time -v reports as the maximum resident set size).
//
//   reading_memory
#include "local_backend.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {
constexpr qint64 kTargetKib = 100 * 1024;
// Goals of the peak after start-up, with the search index built, software and default renderer.
constexpr qint64 kAfterStartSoftwareTargetKib = 85 * 1024;
constexpr qint64 kAfterStartDefaultTargetKib = 150 * 1024;
constexpr int kSearchIndexSettleMs = 6000;
// Resident memory by what is mapped: the heap, anonymous mappings (where a GPU driver's buffers and
// big allocations go), and each file; KiB.
QMap<QString, qint64> residentByMapping(qint64 pid)
{
    QMap<QString, qint64> kib;
    QFile smaps(QStringLiteral("/proc/%1/smaps").arg(pid));
    if (!smaps.open(QIODevice::ReadOnly))
        return kib;
    QString current;
    for (const QByteArray &line : smaps.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields[0].contains('-') && !fields[0].endsWith(':')) {
            current =
                fields.size() >= 6 ? QString::fromLocal8Bit(fields.mid(5).join(' ')) : QStringLiteral("anonymous");
            current = current.section(QLatin1Char('/'), -1);
        } else if (fields.size() >= 2 && fields[0] == "Rss:") {
            kib[current] += fields[1].toLongLong();
        }
    }
    return kib;
}

// The mappings whose resident size grew most between two readings.
QString largestGrowth(const QMap<QString, qint64> &before, const QMap<QString, qint64> &after, int count)
{
    QList<std::pair<qint64, QString>> growth;
    for (auto it = after.cbegin(); it != after.cend(); ++it)
        growth.append({it.value() - before.value(it.key()), it.key()});
    std::sort(growth.begin(), growth.end(), std::greater<>());
    QStringList parts;
    for (const auto &[kib, name] : growth.mid(0, count))
        parts << QStringLiteral("%1 %2%3 MB")
                     .arg(name, kib >= 0 ? QStringLiteral("+") : QString())
                     .arg(double(kib) / 1024, 0, 'f', 1);
    return parts.join(QStringLiteral(", "));
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    TestEnvironment home;
    LocalBackend backend;
    ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, false});
    QString why;
    if (!program.start(&why) || !program.waitForItem(QStringLiteral("rangeDetails"), 30000)) {
        out << "the program did not start: " << why << Qt::endl;
        return 1;
    }
    const qint64 atStart = program.peakResidentKib().value_or(-1);
    const QMap<QString, qint64> mappedAtStart = residentByMapping(program.pid());
    // The search index is prepared a few seconds after start-up; its peak counts as start-up's.
    (void)ProgramSession::waitUntil([] { return false; }, kSearchIndexSettleMs);
    const qint64 afterStart = program.peakResidentKib().value_or(-1);
    if (!program.waitForItem(QStringLiteral("chapterRow2")) || !program.click(QStringLiteral("chapterRow2"))
        || !ProgramSession::waitUntil([&] {
               return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt() == 2;
           })
        || !program.scrollToTheEnd(QStringLiteral("chapterList"),
                                   [&] { return program.has(QStringLiteral("chapterArrows")); })) {
        out << "chapter 2 could not be read to its end" << Qt::endl;
        return 1;
    }
    const qint64 peak = program.peakResidentKib().value_or(-1);
    out << "resident memory grown while reading, by mapping: "
        << largestGrowth(mappedAtStart, residentByMapping(program.pid()), 5) << Qt::endl;
    const bool software = !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND");
    const qint64 afterStartTarget = software ? kAfterStartSoftwareTargetKib : kAfterStartDefaultTargetKib;
    out << "peak resident memory after start-up, search index built: " << afterStart / 1024 << " MB; target at most "
        << afterStartTarget / 1024 << " MB: " << (afterStart > 0 && afterStart <= afterStartTarget ? "met" : "missed")
        << Qt::endl;
    out << "peak resident memory: " << peak / 1024 << " MB after reading chapter 2 to its end (" << atStart / 1024
        << " MB after start-up, "
        << (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") ? QStringLiteral("default")
                                                            : qEnvironmentVariable("QT_QUICK_BACKEND"))
        << " renderer); target at most " << kTargetKib / 1024
        << " MB: " << (peak > 0 && peak <= kTargetKib ? "met" : "missed") << Qt::endl;
    (void)program.close();
    return peak > 0 ? 0 : 1;
}
