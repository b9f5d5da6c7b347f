#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace mirvale {

// The geometry a window takes while one of its edges or corners follows the pointer.
class WindowResize
{
public:
    WindowResize() = delete;

    // `start` with the given edges moved by `delta`; the opposite edges stay where they are and the
    // size stays within minimum and maximum.
    [[nodiscard]] static QRect resized(QRect start, Qt::Edges edges, QPoint delta, QSize minimum, QSize maximum);
};

} // namespace mirvale
