/*
 * Makes an MP3 by writing a sine tone as a WAV file into workDir and running the lame encoder on
 * it. File names carry only the frequency, so a second call with the same one overwrites the first
 * call's files.
 */
#include "support/mp3_fixture.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QtEndian>

#include <cmath>

namespace {
QByteArray wav(double seconds, int frequencyHz)
{
    const int rate = 44100;
    const int samples = int(seconds * rate);
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    for (int i = 0; i < samples; ++i) {
        const qint16 v = qint16(8000 * std::sin(2 * M_PI * frequencyHz * i / rate));
        qToLittleEndian(v, pcm.data() + 2 * i);
    }
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setByteOrder(QDataStream::LittleEndian);
    s.writeRawData("RIFF", 4);
    // The RIFF size counts what follows this field: 36 more header bytes and the samples. One
    // second has 88200 bytes of samples, which gives 88236.
    s << quint32(36 + pcm.size());
    s.writeRawData("WAVEfmt ", 8);
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    s.writeRawData("data", 4);
    s << quint32(pcm.size());
    s.writeRawData(pcm.constData(), int(pcm.size()));
    return out;
}
} // namespace

QByteArray makeMp3(double seconds, int frequencyHz, const QString &workDir)
{
    const QString in = workDir + QStringLiteral("/tone-%1.wav").arg(frequencyHz);
    const QString out = workDir + QStringLiteral("/tone-%1.mp3").arg(frequencyHz);
    {
        // The inner scope closes the file, so buffered data is written out before lame reads it.
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        file.write(wav(seconds, frequencyHz));
    }
    QProcess lame;
    lame.start(QStringLiteral("lame"),
               {QStringLiteral("--quiet"), QStringLiteral("-b"), QStringLiteral("64"), in, out});
    // A lame that could not be started also ends here, as waitForFinished() then returns false.
    if (!lame.waitForFinished(30000) || lame.exitCode() != 0)
        return {};
    QFile file(out);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
