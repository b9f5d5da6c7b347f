#pragma once

#include <QByteArray>
#include <QString>

// A short real MP3 (a sine tone), encoded at test time with lame. Empty when lame is missing.
QByteArray makeMp3(double seconds, int frequencyHz, const QString &workDir);
