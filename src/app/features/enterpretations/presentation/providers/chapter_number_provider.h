#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"

namespace mirvale {

// The chapter being read, for the whole program: 1 until a reading screen sets it.
class ChapterNumberProvider : public HolderBase
{
    Q_OBJECT
    Q_PROPERTY(int chapterNumber READ chapterNumber WRITE setChapterNumber NOTIFY chapterNumberChanged FINAL)
public:
    using HolderBase::HolderBase;

    [[nodiscard]] int chapterNumber() const { return m_chapterNumber; }
    void setChapterNumber(int chapterNumber);

signals:
    void chapterNumberChanged();

private:
    int m_chapterNumber = 1;
};

extern const Provider<ChapterNumberProvider> chapterNumberProvider;

} // namespace mirvale
