#pragma once

#include <QFont>
#include <QList>
#include <QTimer>
#include <QUrl>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace mirvale {

class LightTheme;

// Work the frame needs that touches neither the reader's data nor the network, done while the
// loader waits: the frame's components and the screens' are compiled into the engine's type cache,
// and the fonts are loaded and their first glyphs rasterised. Nothing is shown, nothing is created
// that reads a service; the frame built after the loader then finds all of it ready.
class FramePreparation
{
public:
    FramePreparation(QQmlEngine *engine, QQuickItem *root, QUrl frameUrl);
    ~FramePreparation();
    FramePreparation(const FramePreparation &) = delete;
    FramePreparation &operator=(const FramePreparation &) = delete;

    // The glyphs a first page is likely to show in its reading text, for the root page's unseen
    // warm-up; and the few its controls show in every family.
    [[nodiscard]] static QString warmUpText();
    [[nodiscard]] static QString warmUpSample();

private:
    // The font engines of every family, weight and size the first page sets its text in.
    static void warmFonts(const LightTheme &theme, const QString &interface, const QString &reading);
    static void drawFrequentGlyphs(const QFont &font);

    QList<std::shared_ptr<QQmlComponent>> m_components;
    QList<QFont> m_frequentFonts;
    QTimer m_frequentGlyphs;
    qsizetype m_nextFrequentFont = 0;
};

} // namespace mirvale
