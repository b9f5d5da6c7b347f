/*
 * Turns stored text into a script choice and back, and a choice or a list of languages into the
 * display Chinese is shown in. The stored texts, the labels and the enum share one order, so an
 * index means the same in all three. The display judged from the languages matters to displayFor
 * only when the choice is System.
 */
#include "features/settings/data/models/script_choice.h"

#include <QLocale>

#include <array>

namespace mirvale {

namespace {
// The position is the enum's value: "taiwan" at 2 is ScriptChoice::Taiwan. Reorder neither without
// the other.
constexpr std::array<const char *, 4> kTexts{"system", "simplified", "taiwan", "hongkong"};
} // namespace

std::optional<ScriptChoice> scriptChoiceFromText(const QString &text)
{
    for (std::size_t i = 0; i < kTexts.size(); ++i) {
        if (text == QLatin1String(kTexts[i]))
            return ScriptChoice(i);
    }
    return std::nullopt;
}

QString scriptChoiceText(ScriptChoice choice) { return QString::fromLatin1(kTexts[std::size_t(choice)]); }

QStringList scriptChoiceLabels()
{
    return {QStringLiteral("跟随系统"), QStringLiteral("简体"), QStringLiteral("繁體（臺灣）"),
            QStringLiteral("繁體（香港）")};
}

ChineseDisplay displayForLanguages(const QStringList &languages)
{
    for (const QString &language : languages) {
        // "zh_TW.UTF-8@variant" and "zh-Hant-TW" alike, as parts.
        QString name = language.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
        name.replace(QLatin1Char('_'), QLatin1Char('-'));
        const QStringList parts = name.split(QLatin1Char('-'), Qt::SkipEmptyParts);
        // These name no language, so the next entry is tried; "C.UTF-8" has already been cut to
        // "C" here.
        if (parts.isEmpty() || parts.first().compare(QLatin1String("C"), Qt::CaseInsensitive) == 0
            || parts.first().compare(QLatin1String("POSIX"), Qt::CaseInsensitive) == 0)
            continue;
        // Another language ahead of Chinese settles it: "en-US", "zh-TW" gives Simplified.
        if (parts.first().compare(QLatin1String("zh"), Qt::CaseInsensitive) != 0)
            return ChineseDisplay::Simplified;
        const auto has = [&](const char *part) {
            return std::any_of(parts.begin() + 1, parts.end(), [&](const QString &p) {
                return p.compare(QLatin1String(part), Qt::CaseInsensitive) == 0;
            });
        };
        // Regions come before the script, since "zh-Hant-HK" has both and must give Hong Kong's
        // display.
        if (has("HK") || has("MO"))
            return ChineseDisplay::HongKong;
        if (has("TW") || has("Hant"))
            return ChineseDisplay::Taiwan;
        return ChineseDisplay::Simplified;
    }
    return ChineseDisplay::Simplified;
}

QStringList systemLanguages() { return QLocale::system().uiLanguages(); }

ChineseDisplay displayFor(ScriptChoice choice, ChineseDisplay systemDisplay)
{
    switch (choice) {
    case ScriptChoice::System: return systemDisplay;
    case ScriptChoice::Simplified: return ChineseDisplay::Simplified;
    case ScriptChoice::Taiwan: return ChineseDisplay::Taiwan;
    case ScriptChoice::HongKong: return ChineseDisplay::HongKong;
    }
    return ChineseDisplay::Simplified;
}

} // namespace mirvale
