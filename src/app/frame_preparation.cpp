#include "frame_preparation.h"

#include "router.h"
#include "themes/light_theme.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>

namespace mirvale {

namespace {
// Components the first screens open by name rather than by type, so compiling the frame does not
// reach them: the drawer and the pages and sheets of the title bar.
const char *const kNamedComponents[] = {"CustomDrawer", "ChapterScreen", "RangeNavigatorScreen", "SearchScreen",
                                        "SettingsBottomSheet"};

// Text of the kinds every first screen shows: Chinese, Latin digits and Arabic with its marks.
const char16_t kSampleText[] = u"古兰经注释第一章开端章简介跳转到经文译文，。（）0123456789 "
                               u"بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ١٢٣";
// The theme's family and those of the verses and of the section titles.
const char *const kFamilies[] = {LightTheme::kFontFamily, "hafs", "dubai"};
} // namespace

FramePreparation::FramePreparation(QQmlEngine *engine, QUrl frameUrl)
{
    QList<QUrl> urls{std::move(frameUrl)};
    const AppRouter router;
    for (const char *name : kNamedComponents) {
        const QUrl url = router.componentUrl(QString::fromLatin1(name));
        if (!url.isEmpty())
            urls << url;
    }
    // Asynchronous: the type loader compiles them while the loader's wait keeps the loop turning.
    for (const QUrl &url : urls)
        m_components << std::make_shared<QQmlComponent>(engine, url, QQmlComponent::Asynchronous);
    warmFonts();
}

FramePreparation::~FramePreparation() = default;

void FramePreparation::warmFonts()
{
    // Loading a font file, shaping its first line and rasterising its glyphs is slow the first time
    // and cached afterwards for the whole process.
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const QString text = QString::fromUtf16(kSampleText);
    for (const char *family : kFamilies) {
        for (const int pixelSize : {12, 14, 15, 16, 18, 20, 23, 28}) {
            for (const int weight : {QFont::Normal, QFont::DemiBold, QFont::Black}) {
                QFont font(QString::fromLatin1(family));
                font.setPixelSize(pixelSize);
                font.setWeight(QFont::Weight(weight));
                painter.setFont(font);
                painter.drawText(0, 32, text);
            }
        }
    }
}

} // namespace mirvale
