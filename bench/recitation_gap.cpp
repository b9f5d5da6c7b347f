// The silence between consecutive verses of a seven-verse range, as heard at the PulseAudio null sink.
// The sink's monitor is recorded while the range plays; the silence between the test tones, less the
// silence the MP3 files carry themselves (heard by playing the seven files joined into one stream), is
// the gap the recitation adds. Prints the median gap of the single-player path (each verse set and
// started once the last one ended, streamed from the server) and of the recitation as it is now (verse
// files kept and the next one prepared while one plays).
//
//   recitation_gap [runs]      (default 3; needs PULSE_SERVER with the null sink "mirvale_null")
#include "core/container/container.h"
#include "core/platform/qt_audio_player.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_repository.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/sink_recording.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTextStream>

#include <algorithm>

using namespace mirvale;

namespace {
constexpr int kVerses = 7;
constexpr double kToneSeconds = 0.5;
constexpr double kTargetMs = 50;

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

bool waitFor(const std::function<bool()> &done, int ms = 30000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms)
        QTest::qWait(10);
    return done();
}

// The seven files joined into one stream: only the silence the files carry.
QList<double> joinedStream(const QString &file)
{
    QtAudioPlayer player;
    QSignalSpy completed(&player, &AudioPlayer::completed);
    SinkRecording recording;
    await(player.play(QUrl::fromLocalFile(file)));
    waitFor([&] { return completed.size() == 1; });
    return SinkRecording::silencesMs(recording.stop());
}

// The single-player path: each verse set and started once the last one ended, streamed from the server.
QList<double> singlePlayer(const HttpTestServer &server)
{
    QtAudioPlayer player;
    int verse = 1;
    QObject::connect(&player, &AudioPlayer::completed, &player, [&] {
        if (++verse <= kVerses)
            QCoro::waitFor(player.play(QUrl(server.url(QStringLiteral("/audio/00100%1.mp3").arg(verse)))));
    });
    SinkRecording recording;
    await(player.play(QUrl(server.url(QStringLiteral("/audio/001001.mp3")))));
    waitFor([&] { return verse > kVerses; });
    return SinkRecording::silencesMs(recording.stop());
}

// The recitation as the program runs it, from a cache emptied first.
QList<double> recitation(const HttpTestServer &server)
{
    QDir(RecitationCache().folder()).removeRecursively();
    auto verses = std::make_shared<LocalVerses>();
    verses->base = server.url(QStringLiteral("/audio/"));
    verses->addRange(1, 1, 1, kVerses);
    Container container({override(verseRepositoryProvider, [verses](Container &) { return verses; })});
    await(container.read(localizationProvider).initialize());
    AudioPlayerProvider &holder = container.read(audioPlayerProvider);
    SinkRecording recording;
    await(holder.play(1));
    waitFor([&] { return holder.currentVerseNumber() == kVerses; });
    waitFor([&] { return holder.currentVerseNumber() == 0; });
    return SinkRecording::silencesMs(recording.stop());
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QString::fromLocal8Bit(argv[1]).toInt()) : 3;
    QTextStream out(stdout);
    TestEnvironment home;
    const QByteArray tone = makeMp3(kToneSeconds, 660, home.home());
    if (tone.isEmpty()) {
        out << "lame could not encode the test tone" << Qt::endl;
        return 1;
    }
    const QString joined = home.home() + QStringLiteral("/joined.mp3");
    {
        QFile file(joined);
        file.open(QIODevice::WriteOnly);
        for (int i = 0; i < kVerses; ++i)
            file.write(tone);
    }
    HttpTestServer server;
    server.server().Get(R"(/audio/(\d+)\.mp3)", [&tone](const httplib::Request &, httplib::Response &res) {
        res.set_content(tone.toStdString(), "audio/mpeg");
    });
    server.start();

    QList<double> inFile, before, after;
    for (int run = 0; run < runs; ++run) {
        inFile << joinedStream(joined);
        before << singlePlayer(server);
        after << recitation(server);
    }
    const double padding = median(inFile);
    const auto report = [&](const char *what, const QList<double> &gaps) {
        const double gap = median(gaps) - padding;
        out << what << ": median gap " << QString::number(gap, 'f', 1) << " ms over " << gaps.size()
            << " verse changes (heard " << QString::number(median(gaps), 'f', 1) << " ms of silence)" << Qt::endl;
        return gap;
    };
    out << "silence the files carry (joined stream): " << QString::number(padding, 'f', 1) << " ms over "
        << inFile.size() << " joins" << Qt::endl;
    report("before (one player, set and started at each end)", before);
    const double gap = report("now (kept files, next verse prepared)", after);
    out << "target: at most " << kTargetMs << " ms: " << (gap <= kTargetMs ? "met" : "NOT met") << Qt::endl;
    return 0;
}
