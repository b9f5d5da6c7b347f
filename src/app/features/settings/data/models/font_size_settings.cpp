/*
 * Finds a text size by its multiplier and turns a multiplier into text that can be stored and read
 * back without loss.
 */
#include "features/settings/data/models/font_size_settings.h"

#include <QLocale>

namespace mirvale {

int FontSizeSettings::getIndexFromMultiplier(double m)
{
    for (std::size_t i = 0; i < kFontSizeOptions.size(); ++i) {
        if (kFontSizeOptions[i].multiplier == m)
            return int(i);
    }
    return -1;
}

QString FontSizeSettings::decimalText(double m)
{
    QString text = QString::number(m, 'g', QLocale::FloatingPointShortest);
    // 1 becomes "1.0", while "1e+20", "nan" and "inf" stay as they are.
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QLatin1String(".0");
    return text;
}

} // namespace mirvale
