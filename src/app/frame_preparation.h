#pragma once

#include <QList>
#include <QTimer>
#include <QUrl>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class QQuickItem;

namespace mirvale {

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

    // The glyphs a first page is likely to show, for the root page's unseen warm-up.
    [[nodiscard]] static QString warmUpText();

private:
    static void warmFonts();
    // One size and weight of the frequent characters; false once all are done.
    static bool warmFrequentGlyphs(int step);

    QList<std::shared_ptr<QQmlComponent>> m_components;
    QTimer m_frequentGlyphs;
    int m_nextFrequentStep = 0;
};

} // namespace mirvale
