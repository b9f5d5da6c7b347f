#pragma once

#include "core/container/container_element.h"

#include <QObject>
#include <QQmlEngine>
#include <QStringList>

#include <optional>

namespace mirvale {

class Container;

// What the about sheet tells under its text: the program's version, the version of the content in
// use and, while that is the shipped content, where it comes from and under which licence.
class AboutFacts : public mirvale::ContainerElement
{
    Q_OBJECT
    QML_ELEMENT
    // One paragraph each, in Chinese.
    Q_PROPERTY(QStringList paragraphs READ paragraphs NOTIFY paragraphsChanged FINAL)
public:
    explicit AboutFacts(QObject *parent = nullptr);

    [[nodiscard]] QStringList paragraphs() const { return m_paragraphs; }
    // The paragraphs for a content version (none when it is not known yet).
    [[nodiscard]] static QStringList paragraphsFor(Container &container, std::optional<qint64> contentVersion);

signals:
    void paragraphsChanged();

private:
    void containerReady() override;

    QStringList m_paragraphs;
};

} // namespace mirvale
