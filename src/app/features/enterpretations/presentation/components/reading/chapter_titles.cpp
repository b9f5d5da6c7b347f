/*
 * Looks up a chapter's Latin-script name in a fixed table and forms the numbered, upper-case title
 * from it. The table stores the names in mixed case; name() returns them that way, and
 * buttonText() builds on name() and does the upper-casing itself. Nothing is loaded or changed at
 * run time, so the calls need no setup or order.
 */
#include "features/enterpretations/presentation/components/reading/chapter_titles.h"

#include <array>

namespace mirvale {

namespace {
// Latin-script chapter names, indexed by chapter number - 1.
constexpr std::array<const char16_t *, ChapterTitles::kChapterCount> kNames{
    u"Suratul Fatiha",  u"Suratul Baƙara",   u"Suratu Ali-Imran",   u"Suratun Nisa’i",    u"Suratul Ma’ida",
    u"Suratul An’am",   u"Suratul A’araf",   u"Suratul Anfal",      u"Suratut Tauba",     u"Suratu Yunus",
    u"Suratu Hud",      u"Suratu Yusuf",     u"Suratur Ra’ad",      u"Suratu Ibrahim",    u"Suratul Hijr",
    u"Suratun Nahl",    u"Suratul Isra’i",   u"Suratul Kahf",       u"Suratu Maryam",     u"Suratu Ɗa Ha",
    u"Suratul Anbiya",  u"Suratul Hajji",    u"Suratul Mu’uminun",  u"Suratun Nur",       u"Suratul Furƙan",
    u"Suratus Shu’ara", u"Suratun Namli",    u"Suratul Ƙasas",      u"Suratul Ankabut",   u"Suratur Rum",
    u"Suratu Luƙman",   u"Suratus Sajda",    u"Suratul Ahzab",      u"Suratu Saba’i",     u"Suratu Faɗir",
    u"Suratu Yasin",    u"Suratus Saffat",   u"Suratu Sad",         u"Suratuz Zumar",     u"Suratu Ghafir",
    u"Suratu Fussilat", u"Suratus Shura",    u"Suratuz Zukhruf",    u"Suratud Dukhan",    u"Suratul Jasiya",
    u"Suratul Ahƙaf",   u"Suratu Muhammad",  u"Suratul Fat’h",      u"Suratul Hujurat",   u"Suratu Ƙaf",
    u"Suratuz Zariyat", u"Suratuɗ Ɗur",      u"Suratun Najm",       u"Suratul Ƙamar",     u"Suratur Rahman",
    u"Suratul Waƙi’a",  u"Suratul Hadid",    u"Suratul Mujadila",   u"Suratul Hashr",     u"Suratul Mumtahana",
    u"Suratus Saff",    u"Suratul Jumu’a",   u"Suratul Munafiƙun",  u"Suratut Taghabun",  u"Suratuɗ Ɗalaƙ",
    u"Suratut Tahrim",  u"Suratul Mulk",     u"Suratul Ƙalam",      u"Suratul Haƙƙa",     u"Suratul Ma’arij",
    u"Suratu Nuh",      u"Suratul Jinn",     u"Suratul Muzzammil",  u"Suratul Muddassir", u"Suratul Ƙiyama",
    u"Suratul Insan",   u"Suratul Mursalat", u"Suratun Naba’i",     u"Suratun Nazi’at",   u"Suratu Abasa",
    u"Suratut Takwir",  u"Suratul Infiɗar",  u"Suratul Muɗaffifin", u"Suratul Inshiƙaƙ",  u"Suratul Buruj",
    u"Suratuɗ Ɗariƙ",   u"Suratul A’ala",    u"Suratul Ghashiya",   u"Suratul Fajr",      u"Suratul Balad",
    u"Suratus Shams",   u"Suratul Lail",     u"Suratud Dhuha",      u"Suratus Sharh",     u"Suratut Tin",
    u"Suratul Alaƙ",    u"Suratul Ƙadr",     u"Suratul Bayyina",    u"Suratuz Zalzala",   u"Suratul Adiyat",
    u"Suratul Ƙari’a",  u"Suratut Takasur",  u"Suratul Asr",        u"Suratul Humaza",    u"Suratul Fil",
    u"Suratu Ƙuraish",  u"Suratul Ma’un",    u"Suratul Kausar",     u"Suratul Kafirun",   u"Suratun Nasr",
    u"Suratul Masad",   u"Suratul Ikhlas",   u"Suratul Falaƙ",      u"Suratun Nas",
};
} // namespace

QString ChapterTitles::name(qint64 chapterNumber)
{
    // Checked while the number is still signed and before 1 is taken off. Chapter 0 would
    // otherwise become a huge unsigned index, and the array's [] does not check its bounds.
    if (chapterNumber < 1 || chapterNumber > kChapterCount)
        return {};
    // Chapter numbers start at 1 and the table at 0, so chapter 2 reads entry 1, "Suratul Baƙara",
    // and chapter 114 reads entry 113, the last. The entries are zero-terminated UTF-16, which is
    // why no length is passed; the result is a QString with its own copy of the text.
    return QString::fromUtf16(kNames[std::size_t(chapterNumber - 1)]);
}

QString ChapterTitles::buttonText(qint64 chapterNumber)
{
    // The number is written even when the table has no name for it, so 0 gives "0- " rather than
    // an empty text. Upper-casing follows Unicode and covers the hooked letters too: ƙ becomes Ƙ
    // and ɗ becomes Ɗ.
    return QString::number(chapterNumber) + QStringLiteral("- ") + name(chapterNumber).toUpper();
}

} // namespace mirvale
