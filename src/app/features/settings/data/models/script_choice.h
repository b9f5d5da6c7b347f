#pragma once

#include "app_export.h"
#include "core/utils/chinese_script.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace mirvale {

// The reader's choice of Chinese script. Following the system is the default until one is chosen.
enum class ScriptChoice { System = 0, Simplified = 1, Taiwan = 2, HongKong = 3 };

// "system", "simplified", "taiwan", "hongkong" as stored; anything else is nothing.
[[nodiscard]] MIRVALE_APP_EXPORT std::optional<ScriptChoice> scriptChoiceFromText(const QString &text);
[[nodiscard]] MIRVALE_APP_EXPORT QString scriptChoiceText(ScriptChoice choice);
// Each choice's label, in its own script, in the order of the enum.
[[nodiscard]] MIRVALE_APP_EXPORT QStringList scriptChoiceLabels();

// The display for the system's languages, most preferred first (QLocale::uiLanguages, or locale
// names as LANG writes them): the first Chinese one decides when it comes before any other;
// zh-TW and zh-Hant are Taiwan's, zh-HK and zh-MO Hong Kong's, the rest simplified.
[[nodiscard]] MIRVALE_APP_EXPORT ChineseDisplay displayForLanguages(const QStringList &languages);
// The system's languages: on Windows the user's display language, elsewhere LANGUAGE, LC_ALL,
// LC_MESSAGES and LANG, as Qt reads them.
[[nodiscard]] MIRVALE_APP_EXPORT QStringList systemLanguages();
[[nodiscard]] MIRVALE_APP_EXPORT ChineseDisplay displayFor(ScriptChoice choice, ChineseDisplay systemDisplay);

} // namespace mirvale
