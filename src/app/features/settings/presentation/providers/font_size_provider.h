#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>
#include <QStringList>

namespace mirvale {

class Container;

// The application-wide reading text multiplier, persisted under "font_size_multiplier".
class FontSizeNotifier : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FontSize)
    QML_SINGLETON
    Q_PROPERTY(double multiplier READ multiplier NOTIFY stateChanged FINAL)
    Q_PROPERTY(int sliderPosition READ sliderPosition NOTIFY stateChanged FINAL)
    Q_PROPERTY(int highlightedIndex READ highlightedIndex NOTIFY stateChanged FINAL)
    Q_PROPERTY(QStringList labels READ labels CONSTANT FINAL)
    // The Arabic line of the preview.
    Q_PROPERTY(QString invocation READ invocation CONSTANT FINAL)
public:
    static constexpr const char *kStorageKey = "font_size_multiplier";

    explicit FontSizeNotifier(Container &container);
    // QML reads the container's one instance: `FontSize.…`.
    static FontSizeNotifier *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] double multiplier() const { return m_multiplier; }
    // Where the slider stands: the matching option, or 3 for a multiplier no option has.
    [[nodiscard]] int sliderPosition() const;
    // The legend label to highlight, or -1.
    [[nodiscard]] int highlightedIndex() const;
    [[nodiscard]] static QStringList labels();
    [[nodiscard]] static QString invocation();

    Q_INVOKABLE void selectIndex(int index); // fire-and-forget form for QML
    // The keyboard's larger/smaller: the neighbouring step, stopping at either end; from a size no
    // step has, the step next to the normal one.
    Q_INVOKABLE void step(int delta);
    [[nodiscard]] static int steppedIndex(int highlightedIndex, int delta);
    QCoro::Task<> setFontSizeByIndex(int index);
    QCoro::Task<> setFontSize(double multiplier);

private:
    QCoro::Task<> loadFontSize();
    void setMultiplier(double multiplier);

    Container &m_container;
    double m_multiplier;
};

extern const Provider<FontSizeNotifier> fontSizeProvider;

} // namespace mirvale
