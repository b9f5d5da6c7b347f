/*
 * Keeps the chosen step of the Arabic text size, restored from storage at construction and written
 * back on each change. QML calls select, which hands over to setStep. Both the stored number and a
 * newly chosen one must pass isStep before they reach m_step, because factor() uses m_step as an
 * array index without a check of its own.
 */
#include "features/settings/presentation/providers/arabic_size_provider.h"

#include "core/container/container.h"
#include "core/container/qml_singleton.h"
#include "core/container/fire_and_forget.h"
#include "core/services/storage_service.h"

namespace mirvale {

const Provider<ArabicSizeNotifier> arabicSizeProvider{
    "arabicSizeProvider", [](Container &c) { return std::make_unique<ArabicSizeNotifier>(c); }};

namespace {
QString storageKey() { return QString::fromLatin1(ArabicSizeNotifier::kStorageKey); }
// Takes the full 64 bits, so a huge stored number is refused before the cast to int could turn it
// into a valid step.
bool isStep(qint64 step) { return step >= 0 && step < ArabicSizeNotifier::stepCount(); }
} // namespace

ArabicSizeNotifier::ArabicSizeNotifier(Container &container)
    : m_container(container)
{
    // The store was opened by the loader before any view exists, so its answer is at hand.
    const std::optional<qint64> stored = m_container.read(storageServiceProvider).readInt(storageKey());
    if (stored && isStep(*stored))
        m_step = int(*stored);
    else if (stored)
        qCWarning(lcSettings).noquote() << QString::fromUtf8(
                                               "Setting %1 holds %2, not one of the Arabic sizes; using the default.")
                                               .arg(storageKey())
                                               .arg(*stored);
}

void ArabicSizeNotifier::select(int step)
{
    if (!isStep(step))
        return;
    fireAndForget(setStep(step), QString::fromLatin1("Saving the Arabic size"));
}

QCoro::Task<> ArabicSizeNotifier::setStep(int step)
{
    // Checked here as well as in select, since setStep is public; choosing the present step
    // neither signals nor writes.
    if (!isStep(step) || step == m_step)
        co_return;
    // Changed and signalled before the write, so views follow at once and do not wait for storage.
    m_step = step;
    emit stateChanged();
    co_await m_container.read(storageServiceProvider).write(storageKey(), qint64(step));
}

ArabicSizeNotifier *ArabicSizeNotifier::create(QQmlEngine *qmlEngine, QJSEngine *)
{
    return qmlSingleton(qmlEngine, arabicSizeProvider);
}

} // namespace mirvale
