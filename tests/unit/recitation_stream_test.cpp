#include "core/platform/audio/mp3_decoder.h"
#include "core/platform/audio/playback_timeline.h"
#include "core/platform/audio/recitation_output.h"
#include "core/platform/audio/recitation_stream.h"
#include "support/mp3_fixture.h"
#include "support/test_environment.h"

#include <QtTest>

#include <vector>

using namespace mirvale;

namespace {
constexpr qint64 kToneFrames = 26460; // 0.6 s at 44.1 kHz

std::vector<float> decodeAll(const QByteArray &mp3)
{
    std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(mp3);
    std::vector<float> all;
    std::vector<float> chunk(4096 * 2);
    if (!decoder)
        return all;
    for (qint64 got; (got = decoder->read(chunk.data(), 4096)) > 0;)
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * 2);
    return all;
}

// Renders the whole stream in chunks of an awkward size, as a sink asks for them.
std::vector<float> renderAll(RecitationStream &stream)
{
    std::vector<float> all;
    std::vector<float> chunk(777 * 2);
    while (!stream.drained()) {
        const qint64 got = stream.render(chunk.data(), 777);
        all.insert(all.end(), chunk.begin(), chunk.begin() + got * 2);
        if (got == 0)
            break;
    }
    return all;
}
} // namespace

// The sample accounting of the recitation's output: what is rendered, where each verse lies in the
// stream, and which verse a listener hears when the sink holds back part of what it was given.
class RecitationStreamTest : public QObject
{
    Q_OBJECT
    TestEnvironment m_env;
    QByteArray m_low;
    QByteArray m_high;

private slots:
    void initTestCase()
    {
        m_low = makeMp3(0.6, 440, m_env.home());
        m_high = makeMp3(0.6, 880, m_env.home());
        QVERIFY2(!m_low.isEmpty() && !m_high.isEmpty(), "lame could not encode the test tones");
    }

    // Gapless decoding gives back exactly the samples that were encoded, no delay or padding.
    void decodesExactlyTheRecordedSamples()
    {
        QCOMPARE(qint64(decodeAll(m_low).size() / 2), kToneFrames);
        std::unique_ptr<Mp3Decoder> decoder = Mp3Decoder::open(m_low);
        QVERIFY(decoder);
        QCOMPARE(decoder->sampleRate(), 44100);
        QCOMPARE(decoder->announcedFrames(), kToneFrames);
    }

    void filesThatDoNotDecodeWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("whole");
        QTest::newRow("whole") << m_low << true;
        QTest::newRow("cut in half") << m_low.left(m_low.size() / 2) << false;
        QTest::newRow("a web page") << QByteArray("<html><body>Not here</body></html>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("an MP3 header and nothing else") << m_low.left(200) << false;
    }
    void filesThatDoNotDecodeWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, whole);
        QString why;
        QCOMPARE(Mp3Decoder::decodesWhole(bytes, &why), whole);
        QCOMPARE(why.isEmpty(), whole);
    }

    // At the recorded speed the stream is the files' samples one after the other, the pause between
    // them exactly as long as asked, and the timeline says where each one lies.
    void rendersSourcesBackToBack_data()
    {
        QTest::addColumn<qint64>("silence");
        QTest::newRow("gapless") << qint64(0);
        QTest::newRow("after a pause") << qint64(4410);
    }
    void rendersSourcesBackToBack()
    {
        QFETCH(qint64, silence);
        RecitationStream stream(44100);
        stream.append(1, Mp3Decoder::open(m_low), 0);
        stream.append(2, Mp3Decoder::open(m_high), silence);
        const std::vector<float> rendered = renderAll(stream);
        std::vector<float> expected = decodeAll(m_low);
        expected.resize(expected.size() + size_t(silence) * 2, 0.0f);
        const std::vector<float> high = decodeAll(m_high);
        expected.insert(expected.end(), high.begin(), high.end());
        QCOMPARE(rendered.size(), expected.size());
        QVERIFY(rendered == expected);
        QCOMPARE(stream.timeline().beginning(1), 0);
        QCOMPARE(stream.timeline().beginning(2), kToneFrames + silence);
        QCOMPARE(stream.soundEnd(), 2 * kToneFrames + silence);
    }

    // Through the tempo filter every source comes out 1/tempo as long: the filter's own padding is not
    // handed out, and the boundaries lie where the input's do.
    void tempoScalesEveryLength_data()
    {
        QTest::addColumn<double>("tempo");
        QTest::newRow("0.75x") << 0.75;
        QTest::newRow("1.5x") << 1.5;
        QTest::newRow("2x") << 2.0;
    }
    void tempoScalesEveryLength()
    {
        QFETCH(double, tempo);
        RecitationStream stream(44100);
        stream.setTempo(tempo);
        stream.append(1, Mp3Decoder::open(m_low), 0);
        stream.append(2, Mp3Decoder::open(m_high), 0);
        const std::vector<float> rendered = renderAll(stream);
        const qint64 each = std::llround(kToneFrames / tempo);
        QVERIFY(qAbs(qint64(rendered.size() / 2) - 2 * each) <= 1);
        QVERIFY(qAbs(stream.timeline().beginning(2) - each) <= 1);
        QCOMPARE(stream.soundEnd(), qint64(rendered.size() / 2));
    }

    void nothingQueuedRendersNothing()
    {
        RecitationStream stream(44100);
        std::vector<float> out(100 * 2);
        QCOMPARE(stream.render(out.data(), 100), 0);
        QVERIFY(stream.drained());
        stream.pad(out.data(), 100);
        stream.append(7, Mp3Decoder::open(m_low), 0);
        renderAll(stream);
        QCOMPARE(stream.timeline().beginning(7), 100); // after the padding already played
    }

    // What a listener hears: the frames written less what the sink still holds, never ahead of the
    // sink's own clock.
    void heardFrames_data()
    {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<qint64>("buffered");
        QTest::addColumn<qint64>("clock");
        QTest::addColumn<qint64>("heard");
        QTest::newRow("buffer held back") << qint64(10000) << qint64(3000) << qint64(9000) << qint64(7000);
        QTest::newRow("clock behind: server latency") << qint64(10000) << qint64(3000) << qint64(5000) << qint64(5000);
        QTest::newRow("clock counts what was written") << qint64(10000) << qint64(0) << qint64(10000) << qint64(10000);
        QTest::newRow("nothing yet") << qint64(2000) << qint64(4000) << qint64(0) << qint64(0);
    }
    void heardFrames()
    {
        QFETCH(qint64, written);
        QFETCH(qint64, buffered);
        QFETCH(qint64, clock);
        QFETCH(qint64, heard);
        QCOMPARE(RecitationOutput::heardFrames(written, buffered, clock), heard);
    }

    // Sources of 1000 and 500 frames with a pause of 200 between them, heard through a sink that holds
    // 300 frames: which one is heard as the frames are written.
    void timelineFollowsWhatIsHeard_data()
    {
        QTest::addColumn<qint64>("written");
        QTest::addColumn<quint64>("current");
        QTest::addColumn<QList<quint64>>("ended");
        QTest::newRow("the sink still filling") << qint64(200) << quint64(0) << QList<quint64>{};
        QTest::newRow("first heard") << qint64(900) << quint64(1) << QList<quint64>{};
        QTest::newRow("first's last frame written, not heard") << qint64(1200) << quint64(1) << QList<quint64>{};
        QTest::newRow("first heard to its end") << qint64(1300) << quint64(0) << QList<quint64>{1};
        QTest::newRow("in the pause") << qint64(1450) << quint64(0) << QList<quint64>{1};
        QTest::newRow("second heard") << qint64(1550) << quint64(2) << QList<quint64>{1};
        QTest::newRow("both heard to the end") << qint64(2100) << quint64(0) << QList<quint64>{1, 2};
    }
    void timelineFollowsWhatIsHeard()
    {
        QFETCH(qint64, written);
        QFETCH(quint64, current);
        QFETCH(QList<quint64>, ended);
        constexpr qint64 kLatency = 300;
        PlaybackTimeline timeline;
        timeline.begin(1, 0);
        timeline.end(1, 1000);
        timeline.begin(2, 1200);
        timeline.end(2, 1700);
        // Heard in steps, as the output's ticks report it.
        QList<quint64> endedSoFar;
        PlaybackTimeline::Heard heard;
        for (qint64 at = 0; at <= written; at += 50) {
            heard = timeline.advance(RecitationOutput::heardFrames(at, kLatency, at));
            endedSoFar += heard.ended;
        }
        QCOMPARE(heard.current, current);
        QCOMPARE(endedSoFar, ended);
    }
};

QTEST_GUILESS_MAIN(RecitationStreamTest)
#include "recitation_stream_test.moc"
