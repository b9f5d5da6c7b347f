#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"

#include <QCoro/QCoroTask>
#include <QQmlEngine>

#include <array>

namespace mirvale {

class Container;

// The Arabic verses' own size on top of the reading text size: five steps from smaller to larger,
// the middle one (unchanged) by default; persisted under "arabic_size_step".
class ArabicSizeNotifier : public HolderBase
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ArabicSize)
    QML_SINGLETON
    Q_PROPERTY(int step READ step NOTIFY stateChanged FINAL)
    Q_PROPERTY(double factor READ factor NOTIFY stateChanged FINAL)
    Q_PROPERTY(int stepCount READ stepCount CONSTANT FINAL)
public:
    static constexpr const char *kStorageKey = "arabic_size_step";
    static constexpr std::array<double, 5> kFactors{0.8, 0.9, 1.0, 1.15, 1.3};
    static constexpr int kDefaultStep = 2;

    explicit ArabicSizeNotifier(Container &container);
    // QML reads the container's one instance: `ArabicSize.…`.
    static ArabicSizeNotifier *create(QQmlEngine *qmlEngine, QJSEngine *jsEngine);

    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] double factor() const { return kFactors[std::size_t(m_step)]; }
    [[nodiscard]] static int stepCount() { return int(kFactors.size()); }

    Q_INVOKABLE void select(int step); // fire-and-forget form for QML
    QCoro::Task<> setStep(int step);

private:
    Container &m_container;
    int m_step = kDefaultStep;
};

extern const Provider<ArabicSizeNotifier> arabicSizeProvider;

} // namespace mirvale
