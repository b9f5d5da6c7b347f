#pragma once

#include "core/container/provider.h"
#include "core/utils/chinese_script.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace mirvale {

// Translation lookup by key. Chinese is the only locale, whatever the system's; its texts are shown
// in the script the reader chose.
class Localization
{
public:
    virtual ~Localization() = default;
    static constexpr const char *kLocale = "zh";
    static constexpr const char *kTranslationsPath = "assets/translations";

    // Loads assets/translations/zh.json; throws when the file is missing or not a JSON object of texts.
    virtual QCoro::Task<> initialize();

    // The text of key; a missing key yields the key itself and one warning on stderr.
    [[nodiscard]] QString translate(const QString &key) const;
    // The text of key, or nothing, without a warning (for lookups that others answer when this cannot).
    [[nodiscard]] std::optional<QString> find(const QString &key) const;

    // The script translate() answers in; the texts are written simplified.
    void setDisplay(ChineseDisplay display);
    [[nodiscard]] ChineseDisplay display() const { return m_display; }

    [[nodiscard]] QString locale() const { return QString::fromLatin1(kLocale); }
    [[nodiscard]] QStringList supportedLocales() const { return {locale()}; }
    [[nodiscard]] bool isLoaded() const { return !m_texts.isEmpty(); }

private:
    void convertTexts();

    QHash<QString, QString> m_source;
    QHash<QString, QString> m_texts;
    ChineseDisplay m_display = ChineseDisplay::Simplified;
    mutable QSet<QString> m_warned;
};

extern const Provider<Localization> localizationProvider;

} // namespace mirvale
