/*
 * Keeps the current chapter number and signals only when a write really changes it, so writing
 * back the same value ends quietly.
 */
#include "features/enterpretations/presentation/providers/chapter_number_provider.h"

#include "core/container/container.h"

namespace mirvale {

const Provider<ChapterNumberNotifier> chapterNumberProvider{
    "chapterNumberProvider", [](Container &) { return std::make_shared<ChapterNumberNotifier>(); }};

void ChapterNumberNotifier::setValue(int value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit valueChanged();
}

} // namespace mirvale
