#pragma once

#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QQuickItem>

namespace mirvale {

// Leaves a long text's parts far from the window out of every frame: a renderer without partial
// updates draws (and runs every vertex of) the whole scene each frame, in view or not. The target's
// opacity is this element's: 1 while any of it lies within one window height of the window's area,
// else 0, which leaves its place, its size and its layout as they are. Checked before each frame is
// made, so a part coming into view is drawn in the same frame.
class ViewCulling : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *target READ target WRITE setTarget NOTIFY targetChanged)
public:
    explicit ViewCulling(QObject *parent = nullptr);

    [[nodiscard]] QQuickItem *target() const { return m_target; }
    void setTarget(QQuickItem *target);

    // Whether an item at `rect` (window coordinates) is drawn in a window of `size`.
    [[nodiscard]] static bool isNearView(const QRectF &rect, const QSizeF &size);

signals:
    void targetChanged();

private:
    void watchWindow(QQuickWindow *window);
    void update();

    QPointer<QQuickItem> m_target;
    QPointer<QQuickWindow> m_window;
    QMetaObject::Connection m_frames;
    QMetaObject::Connection m_windowChanges;
};

} // namespace mirvale
