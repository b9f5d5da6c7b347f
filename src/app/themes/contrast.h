#pragma once

#include <QColor>

namespace mirvale {

// WCAG contrast ratio (1 to 21) of text in `foreground` over an opaque `background`; a translucent
// foreground is first blended over the background, as the screen shows it.
[[nodiscard]] double contrastRatio(const QColor &foreground, const QColor &background);

} // namespace mirvale
