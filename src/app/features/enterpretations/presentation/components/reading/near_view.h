#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace mirvale {

// An area that says whether it lies in the window's view or within one window height of it,
// measured before every frame is drawn. What it holds can be shown only while `near` is true, so a
// long text out of view is neither laid out into nodes nor uploaded by the renderer, and is made
// ready a screen ahead of being scrolled into view.
class NearView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool near READ isNear NOTIFY nearChanged)
public:
    explicit NearView(QQuickItem *parent = nullptr);

    [[nodiscard]] bool isNear() const { return m_near; }

signals:
    void nearChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void watchWindow(QQuickWindow *window);
    void measure();

    bool m_near = false;
    QMetaObject::Connection m_frameConnection;
};

} // namespace mirvale
