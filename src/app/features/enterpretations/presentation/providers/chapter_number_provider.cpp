#include "features/enterpretations/presentation/providers/chapter_number_provider.h"

namespace mirvale {

const Provider<ChapterNumberProvider> chapterNumberProvider{
    "chapterNumberProvider", [](Container &) { return std::make_shared<ChapterNumberProvider>(); }};

void ChapterNumberProvider::setChapterNumber(int chapterNumber)
{
    if (chapterNumber == m_chapterNumber)
        return;
    m_chapterNumber = chapterNumber;
    emit chapterNumberChanged();
}

} // namespace mirvale
