#pragma once

#include "core/container/holder_base.h"
#include "core/container/provider.h"

#include <QQmlEngine>

namespace mirvale {

// The chapter being read, application-wide: 1 until a chapter or range screen says otherwise. The
// reading screens write it, the navigation drawer marks that chapter.
class ChapterNumberNotifier : public HolderBase
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("held by the container")
    Q_PROPERTY(int value READ value WRITE setValue NOTIFY valueChanged FINAL)
public:
    static constexpr int kInitialChapter = 1;

    using HolderBase::HolderBase;

    [[nodiscard]] int value() const { return m_value; }
    void setValue(int value);

signals:
    void valueChanged();

private:
    int m_value = kInitialChapter;
};

extern const Provider<ChapterNumberNotifier> chapterNumberProvider;

} // namespace mirvale
