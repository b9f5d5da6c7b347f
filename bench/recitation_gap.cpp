// The gap between consecutive verses of a seven-verse range, from the player's own event times: from
// the moment a verse is reported played to its end to the moment the next one is playing with its file
// loaded (before that no sound can come).
// Prints the median gap of the single-player path (each verse set and started once the last one ended,
// streamed from the server) and of the recitation as it is now (verse files kept, the next verse
// fetched ahead while one plays), both through the PulseAudio null sink.
//
//   recitation_gap [runs]      (default 3; needs PULSE_SERVER with the audio fixture's null sink)
#include "core/container/container.h"
#include "core/platform/qt_audio_player.h"
#include "core/services/localization.h"
#include "core/services/recitation_cache.h"
#include "features/enterpretations/presentation/providers/audio_player_provider.h"
#include "support/coro_test.h"
#include "support/fake_verse_repository.h"
#include "support/http_test_server.h"
#include "support/mp3_fixture.h"
#include "support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMediaPlayer>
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

// Times from each verse's end to the moment the next one can sound: its player playing with its media
// loaded. "Playing" alone is reported the instant play is asked, before the file is even opened.
class GapClock
{
public:
    explicit GapClock(AudioPlayer &player)
    {
        m_clock.start();
        // The end is the state change, which comes before `completed` starts the next verse.
        QObject::connect(&player, &AudioPlayer::stateChanged, &m_context, [this](AudioPlayer::State state) {
            if (state == AudioPlayer::State::Completed)
                m_ended = m_clock.nsecsElapsed();
        });
        const QList<QMediaPlayer *> players = player.findChildren<QMediaPlayer *>();
        for (QMediaPlayer *media : players) {
            const auto check = [this, media] { checkStarted(media); };
            QObject::connect(media, &QMediaPlayer::playbackStateChanged, &m_context, check);
            QObject::connect(media, &QMediaPlayer::mediaStatusChanged, &m_context, check);
        }
    }
    QList<double> gaps;

private:
    void checkStarted(QMediaPlayer *media)
    {
        const QMediaPlayer::MediaStatus status = media->mediaStatus();
        if (m_ended < 0 || media->playbackState() != QMediaPlayer::PlayingState
            || (status != QMediaPlayer::LoadedMedia && status != QMediaPlayer::BufferedMedia))
            return;
        gaps << (m_clock.nsecsElapsed() - m_ended) / 1e6;
        m_ended = -1;
    }

    QObject m_context;
    QElapsedTimer m_clock;
    qint64 m_ended = -1;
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
        QTest::qWait(5);
    return done();
}

QString verseUrl(const HttpTestServer &server, int verse)
{
    return server.url(QStringLiteral("/audio/00100%1.mp3").arg(verse));
}

// The single-player path: each verse set and started once the last one ended, streamed from the server.
QList<double> singlePlayer(const HttpTestServer &server)
{
    QtAudioPlayer player;
    GapClock gaps(player);
    int verse = 1;
    QObject::connect(&player, &AudioPlayer::completed, &player, [&] {
        if (++verse <= kVerses)
            QCoro::waitFor(player.play(QUrl(verseUrl(server, verse))));
    });
    await(player.play(QUrl(verseUrl(server, 1))));
    waitFor([&] { return verse > kVerses; });
    return gaps.gaps;
}

// The recitation as the program runs it, from an empty cache.
QList<double> recitation(const HttpTestServer &server)
{
    QDir(RecitationCache().folder()).removeRecursively();
    auto verses = std::make_shared<LocalVerses>();
    verses->base = server.url(QStringLiteral("/audio/"));
    verses->addRange(1, 1, 1, kVerses);
    Container container({override(verseRepositoryProvider, [verses](Container &) { return verses; })});
    await(container.read(localizationProvider).initialize());
    AudioPlayerProvider &holder = container.read(audioPlayerProvider);
    GapClock gaps(container.read(audioPlayerServiceProvider));
    await(holder.play(1));
    waitFor([&] { return holder.currentVerseNumber() == kVerses; });
    waitFor([&] { return holder.currentVerseNumber() == 0; });
    return gaps.gaps;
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
    HttpTestServer server;
    server.server().Get(R"(/audio/(\d+)\.mp3)", [&tone](const httplib::Request &, httplib::Response &res) {
        res.set_content(tone.toStdString(), "audio/mpeg");
    });
    server.start();

    QList<double> before, after;
    for (int run = 0; run < runs; ++run) {
        before << singlePlayer(server);
        after << recitation(server);
    }
    const auto report = [&](const char *what, const QList<double> &gaps) {
        out << what << ": median gap " << QString::number(median(gaps), 'f', 1) << " ms over " << gaps.size()
            << " verse changes" << Qt::endl;
        return median(gaps);
    };
    report("before (one player, set and started at each end)", before);
    const double gap = report("now (kept files, next verse fetched ahead)", after);
    out << "target: at most " << kTargetMs << " ms: " << (gap >= 0 && gap <= kTargetMs ? "met" : "NOT met") << Qt::endl;
    return 0;
}
