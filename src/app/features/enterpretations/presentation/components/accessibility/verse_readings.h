#pragma once

#include "core/container/container_element.h"
#include "core/container/member_watch.h"
#include "features/enterpretations/presentation/providers/verses_provider.h"

#include <QObject>
#include <QQmlEngine>
#include <QVariantList>

namespace mirvale {

// A range's verses as a screen reader reads them, one after another: each verse's Arabic text, said
// to be Arabic and numbered ("阿拉伯语，第 3 节"). The verse paragraph on screen is one rich text
// that a reader could not take apart.
class VerseReadings : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qint64 rangeId READ rangeId WRITE setRangeId NOTIFY rangeIdChanged FINAL)
    // Maps of text (the Arabic) and label (its language and number), in the verses' order.
    Q_PROPERTY(QVariantList readings READ readings NOTIFY readingsChanged FINAL)
public:
    explicit VerseReadings(QObject *parent = nullptr);

    [[nodiscard]] qint64 rangeId() const { return m_rangeId; }
    void setRangeId(qint64 rangeId);
    [[nodiscard]] QVariantList readings() const;

    // "阿拉伯语，第 3 节" from the translated parts.
    [[nodiscard]] static QString label(const QString &language, const QString &versePattern, qint64 verse);

signals:
    void rangeIdChanged();
    void readingsChanged();

private:
    void containerReady() override;
    void watch();

    qint64 m_rangeId = 0;
    MemberWatch<VersesProvider> m_verses;
};

} // namespace mirvale
