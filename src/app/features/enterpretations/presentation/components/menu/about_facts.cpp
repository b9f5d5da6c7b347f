/*
 * Builds the version paragraphs shown under the about sheet's text. Once the container is ready,
 * the content version is read from storage, paragraphsFor fills the translated templates with it,
 * and paragraphsChanged announces the finished list.
 */
#include "features/enterpretations/presentation/components/menu/about_facts.h"

#include "core/container/container.h"
#include "core/services/database_service.h"
#include "core/services/localization.h"
#include "core/services/storage_service.h"
#include "core/utils/build_settings.h"

namespace mirvale {

AboutFacts::AboutFacts(QObject *parent)
    : ContainerElement(parent)
{
}

QStringList AboutFacts::paragraphsFor(Container &container, std::optional<qint64> contentVersion)
{
    const Localization &texts = container.read(localizationProvider);
    QStringList paragraphs{
        texts.translate(QStringLiteral("About_program_version")).arg(BuildSettings::programVersion())};
    // Without a stored version the list holds the program's version alone. A stored version makes
    // it two paragraphs, and three when it equals the shipped one.
    if (!contentVersion)
        return paragraphs;
    paragraphs << texts.translate(QStringLiteral("About_content_version")).arg(*contentVersion);
    // An update from the backend comes with its own terms; only the shipped file's are known here.
    if (*contentVersion == DatabaseService::kShippedVersion)
        paragraphs << texts.translate(QStringLiteral("About_shipped_content_sources"));
    return paragraphs;
}

void AboutFacts::containerReady()
{
    Container *found = container();
    if (!found)
        return;
    const std::optional<qint64> version =
        found->read(storageServiceProvider).readInt(QString::fromLatin1(DatabaseService::kVersionKey));
    m_paragraphs = paragraphsFor(*found, version);
    emit paragraphsChanged();
}

} // namespace mirvale
