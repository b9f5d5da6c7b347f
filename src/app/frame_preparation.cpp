#include "frame_preparation.h"

#include "container_attachment.h"
#include "core/presentation/app_services.h"
#include "features/settings/data/models/script_choice.h"
#include "router.h"
#include "themes/app_fonts.h"
#include "themes/light_theme.h"

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace mirvale {

namespace {
// Components the first screens open by name rather than by type, so compiling the frame does not
// reach them: the drawer and the pages and sheets of the title bar.
const char *const kNamedComponents[] = {"CustomDrawer", "ChapterScreen", "RangeNavigatorScreen", "SearchScreen",
                                        "SettingsBottomSheet"};

// Text of the kinds every first screen shows: Chinese, Latin digits and Arabic with its marks.
const char16_t kSampleText[] = u"古兰经注释第一章开端章简介跳转到经文译文，。（）0123456789 "
                               u"بِسْمِ ٱللَّهِ ٱلرَّحْمَٰنِ ٱلرَّحِيمِ ١٢٣";
// The commentary's 500 most frequent characters, nine in ten of all it holds: with the fallback font
// that draws them, the glyphs most of any page needs.
const char16_t kFrequentText[] = u"的，们他。你（）我是不安拉人者说道一在确以：使而为有当信主那和所第这至要？将！中知了"
                                 u"对时于地；能个应受已后来天如只自之果"
                                 u"必从行节大么章众经「」就定候降日物事许吗示罚啊谁无然把里难明造上样到曾绝刑呢全世教并"
                                 u"没得真被它己恶多前求见且善报、出象迹"
                                 u"民其去也因恩成都子拜归临正实但任便罪认万火或过给些欲她活吧畏与生告族分作除义何证看发"
                                 u"故创典敬理意更赐命下崇用同酬否向复死"
                                 u"还等种宗女心居怎园加可狱部入若会先赦外言做假间功方派士喜乐助此相什俩记迷慈像赏惩优面"
                                 u"配亲享变今导儿重着奉引最遭遵易顺切话"
                                 u"判决誓舍误听水法萨灭穆好离两令警害各惠论现仆犯获件福产情约保财服白头别每护守祈魔起古"
                                 u"哈《》又及德颂兰永赞借利毁待禁家解识"
                                 u"美直背祷非愿盟神宥灵战召比凡遣手爱依期夜却启路进高诉老负常毫想援让争合取亏处弃显问循"
                                 u"卜山开超惧坚供望苦城养严名避妻觉杀仰"
                                 u"吃忍尔治光住近违施权睿劣亡感悔请公列昭痛平指食父足读饶责宿制敌母男视互达留免力回备身"
                                 u"戒本走仁宰精代抗妇计阿妄西伤哪诚完替"
                                 u"徒谋干放黑原欣牲未市结预特雨试随即蒙麦益目集胜交隐带念恐清接忽化尊属座东半月托欺叫谨"
                                 u"偶称礼海才消立伪宣裔犹孤仪眼救谢畜努"
                                 u"息既察术遗尝怀色由逐承继监牛怕河宽迫再界";

// The weights each kind of text of the first page is set in.
constexpr int kInterfaceWeights[] = {400, 500, 600, 700};
constexpr int kReadingWeights[] = {400, 500};
constexpr int kVerseWeights[] = {400, 900};
constexpr int kTitleWeights[] = {400, 600};
// Sizes the first page sets outside the theme's styles: the screen titles.
constexpr int kTitleSize = 20;

// The families the frame will set its text in. The reader's own choice of script is in the store,
// which the wait does not read; most readers follow the system's.
QString systemInterfaceFamily() { return interfaceFamily(displayForLanguages(systemLanguages())); }
QString systemReadingFamily() { return textFamily(displayForLanguages(systemLanguages())); }

// The theme the root page has now: the window's sizes, which the frame keeps.
LightTheme currentTheme(QQmlEngine *engine)
{
    registerQmlTypes();
    const int servicesType = qmlTypeId("Mirvale", 1, 0, "AppServices");
    auto *services = engine && servicesType >= 0 ? engine->singletonInstance<AppServices *>(servicesType) : nullptr;
    return services ? services->theme() : lightTheme(ScreenConfig(QSizeF(1024, 768)));
}

// The whole pixel sizes of the theme's text styles (a font engine is made per whole pixel size).
QList<int> styleSizes(const LightTheme &theme)
{
    QSet<int> sizes{kTitleSize};
    for (const TextStyle *style :
         {&theme.headlineLarge, &theme.headlineMedium, &theme.headlineSmall, &theme.titleLarge, &theme.titleMedium,
          &theme.titleSmall, &theme.bodyLarge, &theme.bodyMedium, &theme.bodySmall})
        sizes.insert(int(std::lround(style->size())));
    QList<int> list(sizes.begin(), sizes.end());
    std::sort(list.begin(), list.end());
    return list;
}
} // namespace

FramePreparation::FramePreparation(QQmlEngine *engine, QQuickItem *root, QUrl frameUrl)
{
    const QString interface = systemInterfaceFamily();
    const QString reading = systemReadingFamily();
    // The root page draws this text once, unseen, in the frame's families, which readies a GPU
    // renderer's glyphs too.
    if (root) {
        root->setProperty("warmUpText", warmUpText());
        root->setProperty("warmUpSample", warmUpSample());
        root->setProperty("warmUpFamilies", QStringList{interface, reading});
    }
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
    const LightTheme theme = currentTheme(engine);
    warmFonts(theme, interface, reading);
    // The cards' text: the commentary in the reading family, in its body and title sizes; and the
    // drawer's rows, in the controls' family.
    for (const auto &[style, weight] :
         {std::pair{&theme.bodyLarge, 400}, std::pair{&theme.bodyLarge, 500}, std::pair{&theme.titleLarge, 500}})
        m_frequentFonts << style->withFamily(reading).withWeight(weight).font();
    m_frequentFonts << theme.bodyMedium.withFamily(interface).withWeight(600).font();
    // The frequent characters one font at a time, between the loop's other work, so that a slow
    // font system never holds up the end of the wait; what is not done by then is left, as the
    // timer goes with this object.
    m_frequentGlyphs.setSingleShot(true);
    QObject::connect(&m_frequentGlyphs, &QTimer::timeout, [this] {
        if (m_nextFrequentFont >= m_frequentFonts.size())
            return;
        drawFrequentGlyphs(m_frequentFonts.at(m_nextFrequentFont++));
        m_frequentGlyphs.start(0);
    });
    m_frequentGlyphs.start(0);
}

FramePreparation::~FramePreparation() = default;

void FramePreparation::drawFrequentGlyphs(const QFont &font)
{
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    painter.setFont(font);
    painter.drawText(0, 32, QString::fromUtf16(kFrequentText));
}

QString FramePreparation::warmUpText() { return QString::fromUtf16(kSampleText) + QString::fromUtf16(kFrequentText); }

QString FramePreparation::warmUpSample() { return QString::fromUtf16(kSampleText); }

void FramePreparation::warmFonts(const LightTheme &theme, const QString &interface, const QString &reading)
{
    // Finding a font, loading its file, shaping its first line and rasterising its glyphs is slow
    // the first time and cached afterwards for the whole process, per family, weight and whole
    // pixel size: every one the first page sets its text in is made here.
    struct Kind
    {
        QString family;
        const int *weights;
        std::size_t weightCount;
    };
    const QString base = QString::fromLatin1(LightTheme::kFontFamily);
    const Kind kinds[] = {
        {interface, kInterfaceWeights, std::size(kInterfaceWeights)},
        {reading, kReadingWeights, std::size(kReadingWeights)},
        // Controls that name no family, the application's font.
        {base, kReadingWeights, std::size(kReadingWeights)},
        {QStringLiteral("hafs"), kVerseWeights, std::size(kVerseWeights)},
        {QStringLiteral("dubai"), kTitleWeights, std::size(kTitleWeights)},
        {QStringLiteral("tahoma"), kReadingWeights, std::size(kReadingWeights)},
    };
    QImage canvas(64, 64, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    const QString text = QString::fromUtf16(kSampleText);
    const QList<int> sizes = styleSizes(theme);
    for (const Kind &kind : kinds) {
        for (const int pixelSize : sizes) {
            for (std::size_t w = 0; w < kind.weightCount; ++w) {
                QFont font(kind.family);
                font.setPixelSize(pixelSize);
                font.setWeight(QFont::Weight(kind.weights[w]));
                painter.setFont(font);
                painter.drawText(0, 32, text);
            }
        }
    }
}

} // namespace mirvale
