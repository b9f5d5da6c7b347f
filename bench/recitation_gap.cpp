// What a listener hears of a seven-verse range recited from one press of play, read from a recording
// of the sound server (every sample it played, silence included; see tests/support/sound_recording.h):
// - the silence inserted between verses: the longest run of digital silence between the first verse's
//   start and the last one's end (goal 0 samples);
// - press of play to the first sound, for a range whose verses are kept (goal 80 ms) and for one fetched
//   over loopback (goal 150 ms);
// - the CPU the recitation uses while reciting at 1x and at 2x (goal 3 % and 8 % of one core): the
//   process's CPU while reciting less the same process idle for as long (the recorder, the polling);
// - the memory the recitation holds while it plays (resident size above the one before play).
//
//   recitation_gap [runs]      (default 3)
#include "core/container/container.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "features/enterpretations/presentation/providers/recitation_options_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_repository.h"
#include "support/heard_tones.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/sound_recording.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QtEndian>

#include <algorithm>
#include <ctime>

using namespace mirvale;

namespace {
const QList<int> kPitches{400, 550, 700, 850, 1000, 1150, 1300};
constexpr double kToneSeconds = 0.8;

class LocalVerses : public FakeVerseRepository
{
public:
    QString base;
    [[nodiscard]] QString getPlaybackUrl(qint64 chapter, qint64 verse) const override
    {
        return base + FakeVerseRepository::getPlaybackUrl(chapter, verse).section('/', -1);
    }
};

double median(QList<double> values)
{
    if (values.isEmpty())
        return -1;
    std::sort(values.begin(), values.end());
    return values.size() % 2 ? values[values.size() / 2]
                             : (values[values.size() / 2 - 1] + values[values.size() / 2]) / 2;
}

double processCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000.0 + double(t.tv_nsec) / 1e6;
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    return 0;
}

// The longest run of digital silence (samples of magnitude at most 1) between frames from and to.
qint64 longestSilence(const QByteArray &pcm, qint64 from, qint64 to)
{
    qint64 longest = 0;
    qint64 run = 0;
    for (qint64 i = from; i < to && i < pcm.size() / 4; ++i) {
        if (std::abs(qFromLittleEndian<qint16>(pcm.constData() + i * 4)) <= 1)
            longest = std::max(longest, ++run);
        else
            run = 0;
    }
    return longest;
}

struct Run
{
    double firstSoundMs = -1;
    qint64 silence = -1;
    int verses = 0;
    double cpuPercent = 0;
    double heldMb = 0;
};

// The process's CPU over ms of doing nothing but what recite() does around the recitation.
double idleCpuPercent(int ms)
{
    const double before = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    double peak = 0;
    while (wall.elapsed() < ms) {
        QTest::qWait(20);
        peak = std::max(peak, residentMb());
    }
    return (processCpuMs() - before) / double(wall.elapsed()) * 100.0;
}

// One press of play on the range, recorded until it has been heard to its end.
Run recite(Container &container, SoundRecording &recording)
{
    AudioPlayerProvider &holder = container.read(audioPlayerProvider);
    Run run;
    const double memoryBefore = residentMb();
    double memoryPeak = memoryBefore;
    const qint64 pressed = recording.frames();
    const double cpuBefore = processCpuMs();
    QElapsedTimer wall;
    wall.start();
    QCoro::waitFor(holder.play(1));
    while (wall.elapsed() < 20000 && (holder.currentVerseNumber() != 0 || wall.elapsed() < 500)) {
        QTest::qWait(20);
        memoryPeak = std::max(memoryPeak, residentMb());
    }
    run.cpuPercent = (processCpuMs() - cpuBefore) / double(wall.elapsed()) * 100.0;
    run.heldMb = memoryPeak - memoryBefore;
    const QByteArray pcm = recording.settledSamples().mid(pressed * 4);
    const QList<HeardTone> tones = heardTones(pcm, kPitches);
    run.verses = int(tones.size());
    if (tones.isEmpty())
        return run;
    // The first sample above silence after the press.
    qint64 first = 0;
    while (first < pcm.size() / 4 && std::abs(qFromLittleEndian<qint16>(pcm.constData() + first * 4)) <= 1)
        ++first;
    run.firstSoundMs = double(first) * 1000.0 / SoundRecording::kRate;
    run.silence = longestSilence(pcm, tones.first().begin, tones.last().end);
    return run;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    TestEnvironment home;
    SoundRecording recording;
    if (!recording.start()) {
        out << "no recording: " << recording.errorString() << Qt::endl;
        return 1;
    }
    recording.useInThisProcess();
    QHash<QString, QByteArray> files;
    for (int verse = 1; verse <= kPitches.size(); ++verse)
        files.insert(QStringLiteral("001%1").arg(verse, 3, 10, QLatin1Char('0')),
                     makeMp3(kToneSeconds, kPitches[verse - 1], home.home()));
    HttpTestServer server;
    server.server().Get(R"(/audio/(\d+)\.mp3)", [&files](const httplib::Request &req, httplib::Response &res) {
        res.set_content(files.value(QString::fromStdString(req.matches[1])).toStdString(), "audio/mpeg");
    });
    server.start();

    auto verses = std::make_shared<LocalVerses>();
    verses->base = server.url(QStringLiteral("/audio/"));
    verses->addRange(1, 1, 1, kPitches.size());
    QList<double> fetchedFirst, keptFirst, cpu1, cpu2, held;
    qint64 silence = 0;
    int incomplete = 0;
    for (int i = 0; i < runs; ++i) {
        QDir(RecitationCache().folder()).removeRecursively();
        Container container({override(verseRepositoryProvider, [verses](Container &) { return verses; })});
        QCoro::waitFor(container.read(localizationProvider).initialize());
        RecitationOptions &options = container.read(recitationOptionsProvider);
        for (const auto &[speedPercent, firsts, cpu] :
             {std::tuple{100, &fetchedFirst, &cpu1}, std::tuple{100, &keptFirst, &cpu1},
              std::tuple{200, (QList<double> *)nullptr, &cpu2}}) {
            const QList<int> percents(std::begin(RecitationOptions::kSpeedsPercent),
                                      std::end(RecitationOptions::kSpeedsPercent));
            options.choose(QStringLiteral("speed"), int(percents.indexOf(speedPercent)));
            const Run run = recite(container, recording);
            if (run.verses != kPitches.size())
                ++incomplete;
            if (firsts)
                *firsts << run.firstSoundMs;
            *cpu << run.cpuPercent;
            held << run.heldMb;
            if (speedPercent == 100)
                silence = std::max(silence, run.silence);
        }
    }
    const double idle = idleCpuPercent(3000);
    out << "inserted silence between verses (longest, any run): " << silence << " samples — goal 0" << Qt::endl;
    out << "press of play to first sound, verses kept: " << QString::number(median(keptFirst), 'f', 1)
        << " ms — goal 80 ms" << Qt::endl;
    out << "press of play to first sound, fetched over loopback: " << QString::number(median(fetchedFirst), 'f', 1)
        << " ms — goal 150 ms" << Qt::endl;
    out << "CPU while reciting at 1x: " << QString::number(median(cpu1) - idle, 'f', 1)
        << " % of one core — goal 3 % (process " << QString::number(median(cpu1), 'f', 1) << " %, idle "
        << QString::number(idle, 'f', 1) << " %)" << Qt::endl;
    out << "CPU while reciting at 2x: " << QString::number(median(cpu2) - idle, 'f', 1)
        << " % of one core — goal 8 % (process " << QString::number(median(cpu2), 'f', 1) << " %)" << Qt::endl;
    out << "memory held while reciting (resident size above the one before play): "
        << QString::number(median(held), 'f', 1) << " MB" << Qt::endl;
    if (incomplete)
        out << "NOT all verses heard in " << incomplete << " recitations" << Qt::endl;
    return incomplete ? 1 : 0;
}
