#pragma once

#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

namespace mirvale {

// Translation lookup by key. Chinese is the only locale, whatever the system's.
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

    [[nodiscard]] QString locale() const { return QString::fromLatin1(kLocale); }
    [[nodiscard]] QStringList supportedLocales() const { return {locale()}; }
    [[nodiscard]] bool isLoaded() const { return !m_texts.isEmpty(); }

private:
    QHash<QString, QString> m_texts;
    mutable QSet<QString> m_warned;
};

extern const Provider<Localization> localizationProvider;

} // namespace mirvale
