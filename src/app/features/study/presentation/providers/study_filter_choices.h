#pragma once

#include "features/study/data/study_list.h"

#include <QString>
#include <QVariantList>

namespace mirvale {

class Localization;

// What the study list's chapter and colour filters offer, as [{value, text}]: first "all" (value 0
// for chapters, -1 for colours), then every chapter that holds a note or highlight, in the Quran's
// order (the chosen one too while nothing of it is left), and the highlight colours.
namespace StudyFilterChoices {
[[nodiscard]] QVariantList chapters(const StudyList &list, qint64 chosen, const Localization &localization);
[[nodiscard]] QVariantList colours(const Localization &localization);
} // namespace StudyFilterChoices

} // namespace mirvale
