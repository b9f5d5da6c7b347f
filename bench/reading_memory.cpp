// Peak resident memory of the built program after a reader opens a chapter from the drawer and
// scrolls it to its end (all of its ranges paged in), read from the kernel's high-water mark (VmHWM,
// what /usr/bin/time -v reports as the maximum resident set size). Chapter 2 is read as shipped;
// chapter 3 with its first range given an explanation of 400 HTML paragraphs (about 117 000
// characters), offered by the local backend as an update (MIRVALE_DATA_DIR names the data folder
// that holds the shipped file). Each chapter is read in a program and a home of its own.
//
//   reading_memory [chapter...]      (default 2 3)
#include "journey_support.h"
#include "local_backend.h"
#include "program_bench.h"
#include "program_session.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <functional>

using namespace program_bench;

namespace {
// Goals of the peak after reading a chapter to its end, software and default renderer.
constexpr qint64 kReadSoftwareTargetKib = 100 * 1024;
constexpr qint64 kReadDefaultTargetKib = 180 * 1024;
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

bool software() { return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND"); }

QString figure(qint64 kib, qint64 targetKib)
{
    return QStringLiteral("%1 MB; target at most %2 MB: %3")
        .arg(kib / 1024)
        .arg(targetKib / 1024)
        .arg(kib > 0 && kib <= targetKib ? QStringLiteral("met") : QStringLiteral("missed"));
}

// Starts the program (on the long explanation for chapter 3), waits for the search index, reads
// `chapter` to its end and prints the figures; false when a step failed.
bool readChapter(int chapter, QTextStream &out)
{
    TestEnvironment home;
    LocalBackend backend;
    if (chapter == 3) {
        const QByteArray content = updatedDatabase(home.home(), kLongExplanation);
        if (content.isEmpty()) {
            out << "the content with the long explanation could not be made (MIRVALE_DATA_DIR unset?)" << Qt::endl;
            return false;
        }
        backend.offer(3, content);
    }
    ProgramSession program({backend.apiUrl(), backend.recitationUrl(), {}, false});
    if (!startReading(program, out))
        return false;
    const qint64 atStart = program.peakResidentKib().value_or(-1);
    const QMap<QString, qint64> mappedAtStart = residentByMapping(program.pid());
    // The search index is prepared a few seconds after start-up; its peak counts as start-up's.
    (void)ProgramSession::waitUntil([] { return false; }, kSearchIndexSettleMs);
    const qint64 afterStart = program.peakResidentKib().value_or(-1);
    const QString row = QStringLiteral("chapterRow%1").arg(chapter);
    if (!program.waitForItem(row) || !program.click(row) || !ProgramSession::waitUntil([&] {
            return program.property(QStringLiteral("chapterScreen"), QStringLiteral("chapterNumber")).toInt()
                == chapter;
        })
        || !program.scrollToTheEnd(QStringLiteral("chapterList"),
                                   [&] { return program.has(QStringLiteral("chapterArrows")); })) {
        failed(out, QStringLiteral("chapter %1 could not be read to its end").arg(chapter), program);
        return false;
    }
    const qint64 peak = program.peakResidentKib().value_or(-1);
    const QString content = chapter == 3 ? QStringLiteral(", its first range with 400 HTML paragraphs") : QString();
    out << "chapter " << chapter << content << ", " << rendererName() << ":" << Qt::endl;
    out << "  resident memory grown while reading, by mapping: "
        << largestGrowth(mappedAtStart, residentByMapping(program.pid()), 5) << Qt::endl;
    out << "  peak resident memory after start-up, search index built: "
        << figure(afterStart, software() ? kAfterStartSoftwareTargetKib : kAfterStartDefaultTargetKib) << Qt::endl;
    out << "  peak resident memory after reading chapter " << chapter << " to its end (" << atStart / 1024
        << " MB after start-up): " << figure(peak, software() ? kReadSoftwareTargetKib : kReadDefaultTargetKib)
        << Qt::endl;
    (void)program.close();
    return peak > 0;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QList<int> chapters;
    for (int i = 1; i < argc; ++i)
        chapters.append(QString::fromLocal8Bit(argv[i]).toInt());
    if (chapters.isEmpty())
        chapters = {2, 3};
    bool read = true;
    for (const int chapter : chapters)
        read = readChapter(chapter, out) && read;
    return read ? 0 : 1;
}
