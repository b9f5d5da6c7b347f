#pragma once

#include <QString>
#include <QStringList>

namespace mirvale {

// Qt's own Chinese texts for what Qt itself draws, the QML file dialog above all (its labels, its
// standard buttons): Qt's translation catalogues, installed on the application once.
class DialogTranslations
{
public:
    DialogTranslations() = delete;

    // The catalogues by name: qtbase holds the standard buttons, qtdeclarative the file dialog's labels.
    static inline const QStringList kCatalogues{QStringLiteral("qtbase"), QStringLiteral("qtdeclarative")};

    // Texts Qt's catalogues lack (Qt 6.4's has no "Filter" for the file dialog) are keys of the
    // program's own translations: "Qt|<context>|<English text>".
    static constexpr const char *kOwnKeyPrefix = "Qt|";

    // Installs each catalogue found for Simplified Chinese in Qt's translations folder (a Debian
    // package there, the program's own folder in the Windows bundle), with the program's own texts
    // beneath them. Returns how many of Qt's catalogues were installed; a missing one leaves those
    // texts in English and says so once on stderr.
    static int install();
    // Where they are looked for.
    [[nodiscard]] static QString folder();
};

} // namespace mirvale
