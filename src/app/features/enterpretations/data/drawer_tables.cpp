/*
 * Answers the navigation drawer's lookups from two constexpr arrays, one of chapter names and one
 * of part starts, and computes row texts and scroll positions. Chapter names are looked up through
 * chapterName(), so the row prefix and the row HTML inherit its range check and its exception. The
 * part key and the scroll offsets are plain arithmetic or formatting and check no range. Nothing
 * here changes at run time, so the functions can be called in any order.
 */
#include "features/enterpretations/data/drawer_tables.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace mirvale {

namespace {

// Plain pointers to string literals let the whole table be constexpr; QString objects are made
// only when a name is looked up. The array size is fixed at kChapterCount, so one row too many
// fails to compile, but a row too few compiles and leaves null pointers at the end.
struct NameRow
{
    // Rows 6 and 12 carry no ordinal, unlike their neighbours, so a chapter's number has to come
    // from its position in the table and not from this text.
    const char16_t *chinese;
    const char16_t *arabic;
};

// Indexed by chapter number − 1. The texts are kept exactly as they have always been shown,
// irregular spacing and mixed bracket forms included.
constexpr std::array<NameRow, DrawerTables::kChapterCount> kChapterNames{{
    {u"第一章    开端章", u"الفاتحة"},                    // 1
    {u"第二章 黄牛章", u"البقرة"},                        // 2
    {u"第三章    伊姆兰的家属", u"آل عمران"},             // 3
    {u"第四章  妇女章", u"النساء"},                       // 4
    {u"第五章   筵席（马以代）章", u"المائدة"},           // 5
    {u"牲畜(艾奈阿姆）", u"الأنعام"},                     // 6
    {u"第七章  高处（艾尔拉弗）", u"الأعراف"},            // 7
    {u"第八章 战利品（安法勒）", u"الأنفال"},             // 8
    {u"第九章  忏悔（讨白）", u"التوبة"},                 // 9
    {u"第十章 优努斯", u"يونس"},                          // 10
    {u"第十一章 呼德", u"هود"},                           // 11
    {u"《优素福章》", u"يوسف"},                           // 12
    {u"第十三章 雷霆（赖尔得）", u"الرعد"},               // 13
    {u"第十四章 伊卜拉欣", u"ابراهيم"},                   // 14
    {u"第十五章 石谷（希吉尔）", u"الحجر"},               // 15
    {u"第十六章 蜜蜂（奈哈勒）", u"النحل"},               // 16
    {u"第十七章 夜行（伊斯拉）", u"الإسراء"},             // 17
    {u"第十八章 山洞（凯海弗）", u"الكهف"},               // 18
    {u"第十九章 麦尔彦", u"مريم"},                        // 19
    {u"第二十章  塔哈", u"طه"},                           // 20
    {u"第二十一章 众先知（安比亚）", u"الأنبياء"},        // 21
    {u"第二十二章 朝觐（罕吉）", u"الحج"},                // 22
    {u"第二十三章 信士（慕米农）", u"المؤمنون"},          // 23
    {u"第二十四章 光明（努尔）", u"النور"},               // 24
    {u"第二十五章 辨伪（福尔干）", u"الفرقان"},           // 25
    {u"第二十六章  众诗人(舒尔拉）", u"الشعراء"},         // 26
    {u"第二十七章 蚂蚁（奈姆勒）", u"النمل"},             // 27
    {u"第二十八章  故事（格索素）", u"القصص"},            // 28
    {u"第二十九章 蜘蛛（安凯布特）", u"العنكبوت"},        // 29
    {u"第三十章 罗马人(鲁姆）", u"الروم"},                // 30
    {u"第三十一章 鲁格曼", u"لقمان"},                     // 31
    {u"第三十二章 叩头（赛吉德）", u"السجدة"},            // 32
    {u"第三十三章 同盟军（艾哈匝布）", u"الأحزاب"},       // 33
    {u"第三十四章 赛伯邑", u"سبإ"},                       // 34
    {u"第三十五章 创造者(法推尔）", u"فاطر"},             // 35
    {u"第三十六章 雅辛", u"يس"},                          // 36
    {u"第三十七章 列班者（萨法特）", u"الصافات"},         // 37
    {u"第三十八章 萨德", u"ص"},                           // 38
    {u"第三十九章 队伍（祖迈尔）", u"الزمر"},             // 39
    {u"第四十章 赦宥者(阿斐尔）", u"غافر"},               // 40
    {u"第四十一章 奉绥来特", u"فصلت"},                    // 41
    {u"第四十二章 协商（舒拉）", u"الشورى"},              // 42
    {u"第四十三章 金饰（祖赫鲁弗）", u"الزخرف"},          // 43
    {u"第四十四章 烟雾（杜罕）", u"الدخان"},              // 44
    {u"第四十五章 屈膝（扎西叶）", u"الجاثية"},           // 45
    {u"第四十六章 沙丘（艾哈嘎弗）", u"الأحقاف"},         // 46
    {u"第四十七章 穆罕默德", u"محمد"},                    // 47
    {u"第四十八章 胜利（法塔赫）", u"الفتح"},             // 48
    {u"第四十九章 寝室（侯居拉特）", u"الحجرات"},         // 49
    {u"第五十章 戛弗", u"ق"},                             // 50
    {u"第五十一章 吹拂的 (匝勒亚特)", u"الذاريات"},       // 51
    {u"第五十二章 山岳(突尔)", u"الطور"},                 // 52
    {u"第五十三章 星宿(奈吉姆)", u"النجم"},               // 53
    {u"第五十四章 月亮（格买尔）", u"القمر"},             // 54
    {u"第五十五章 至仁主(安赖哈曼）", u"الرحمن"},         // 55
    {u"第五十六章 大事（瓦给尔）", u"الواقعة"},           // 56
    {u"第五十七章 铁（哈迪德）", u"الحديد"},              // 57
    {u"第五十八章 辩诉的女人 (穆扎迪莱)", u"المجادلة"},   // 58
    {u"第五十九章 放逐（哈什尔）", u"الحشر"},             // 59
    {u"第六十章  受考验的妇人(慕姆太哈奈)", u"الممتحنة"}, // 60
    {u"第六十一章  列阵(算弗)", u"الصف"},                 // 61
    {u"第六十二章  聚礼(主麻)", u"الجمعة"},               // 62
    {u"第六十三章  伪信者(穆那非恭)", u"المنافقون"},      // 63
    {u"第六十四章  亏赢(台阿卜尼)", u"التغابن"},          // 64
    {u"第六十五章  离婚 (托拉格）", u"الطلاق"},           // 65
    {u"第六十六章  禁戒(台哈列姆)", u"التحريم"},          // 66
    {u"第六十七章 权力(穆勒克)", u"الملك"},               // 67
    {u"第六十八章  笔(格莱姆)", u"القلم"},                // 68
    {u"第六十九章  真灾(哈盖)", u"الحاقة"},               // 69
    {u"第七十章  崇高(麦阿利吉)", u"المعارج"},            // 70
    {u"第七十一章 努哈", u"نوح"},                         // 71
    {u"第七十二章  镇尼", u"الجن"},                       // 72
    {u"第七十三章  裹衣的人(孟赞密鲁)", u"المزمل"},       // 73
    {u"第七十四章  外衣裹身的人(孟丹西尔)", u"المدثر"},   // 74
    {u"第七十五章 复活(盖雅迈)", u"القيامة"},             // 75
    {u"第七十六章  人类(印萨尼)", u"الانسان"},            // 76
    {u"第七十七章  受遣者(穆尔赛拉特)", u"المرسلات"},     // 77
    {u"第七十八章  消息(奈白易)", u"النبإ"},              // 78
    {u"第七十九章  急掣的(纳济阿特)", u"النازعات"},       // 79
    {u"第八十章 皱眉(阿百塞)", u"عبس"},                   // 80
    {u"第八十一章 黯淡（太克威尔）", u"التكوير"},         // 81
    {u"第八十二章  破裂(印菲塔尔)", u"الإنفطار"},         // 82
    {u"第八十三章  称量不公者(穆团菲弗乃)", u"المطففين"}, // 83
    {u"第八十四章  绽裂(引史卡格)", u"الإنشقاق"},         // 84
    {u"第八十五章  诸宫(补鲁智)", u"البروج"},             // 85
    {u"第八十六章  启明星(塔里格)", u"الطارق"},           // 86
    {u"第八十七章  至尊(艾尔俩)", u"الأعلى"},             // 87
    {u"第八十八章  大灾(阿希叶)", u"الغاشية"},            // 88
    {u"第八十九章  黎明(法吉尔)", u"الفجر"},              // 89
    {u"第九十章  城市(白莱德)", u"البلد"},                // 90
    {u"第九十一章  太阳(舍姆斯)", u"الشمس"},              // 91
    {u"第九十二章  黑夜(莱里)", u"الليل"},                // 92
    {u"第九十三章  上午(杜哈)", u"الضحى"},                // 93
    {u"第九十四章  开阔(舍尔哈)", u"الشرح"},              // 94
    {u"第九十五章  无花果(梯尼)", u"التين"},              // 95
    {u"第九十六章  血块(阿莱格)", u"العلق"},              // 96
    {u"第九十七章  高贵(盖德尔)", u"القدر"},              // 97
    {u"第九十八章  明证(半以奈)", u"البينة"},             // 98
    {u"第九十九章 地震", u"الزلزلة"},                     // 99
    {u"第一百章  奔驰的马队(阿底雅特)", u"العاديات"},     // 100
    {u"第一百零一章 大难(葛里尔)", u"القارعة"},           // 101
    {u"第一百零二章  竞赛富庶(太卡素尔)", u"التكاثر"},    // 102
    {u"第一百零三章  时光(阿索尔)", u"العصر"},            // 103
    {u"第一百零四章  诽谤者(胡麦宰)", u"الهمزة"},         // 104
    {u"第一百零五章 象(菲勒)", u"الفيل"},                 // 105
    {u"第一百零六章 古莱什", u"قريش"},                    // 106
    {u"第一百零七章 什物(马欧尼)", u"الماعون"},           // 107
    {u"第一百零八章 多福(考赛尔)", u"الكوثر"},            // 108
    {u"第一百零九章 不归信的人们 (卡菲伦)", u"الكافرون"}, // 109
    {u"第一百一十章 援助(奈斯尔)", u"النصر"},             // 110
    {u"第一百一十一章 坚实的（麦赛德）", u"المسد"},       // 111
    {u"第一百一十二章 忠诚(以赫拉斯)", u"الإخلاص"},       // 112
    {u"第一百一十三章 曙光 (法赖格)", u"الفلق"},          // 113
    {u"第一百一十四章 世人(拿斯)", u"الناس"},             // 114
}};

// Indexed by part number − 1: the chapter and verse each part begins with.
constexpr std::array<DrawerTables::PartStart, DrawerTables::kPartCount> kPartStarts{{
    {1, 1},   // 1
    {2, 142}, // 2
    {2, 253}, // 3
    {3, 93},  // 4
    {4, 24},  // 5
    {4, 148}, // 6
    {5, 82},  // 7
    {6, 111}, // 8
    {7, 88},  // 9
    {8, 41},  // 10
    {9, 93},  // 11
    {11, 6},  // 12
    {12, 53}, // 13
    {15, 1},  // 14
    {17, 1},  // 15
    {18, 75}, // 16
    {21, 1},  // 17
    {23, 1},  // 18
    {25, 21}, // 19
    {27, 56}, // 20
    {29, 46}, // 21
    {33, 31}, // 22
    {36, 28}, // 23
    {39, 32}, // 24
    {41, 47}, // 25
    {46, 1},  // 26
    {51, 31}, // 27
    {58, 1},  // 28
    {67, 1},  // 29
    {78, 1},  // 30
}};

} // namespace

// Builds both strings anew on each call from the static literals, so the caller owns the result
// and may change it without touching the table.
DrawerTables::ChapterName DrawerTables::chapterName(int chapterNumber)
{
    // Has to run before the subtraction below: chapter 0 would turn into index -1, which as
    // std::size_t is a huge value, and std::array's operator[] is not required to check it.
    if (chapterNumber < 1 || chapterNumber > kChapterCount)
        throw std::out_of_range("a chapter number runs from 1 to 114");
    // Chapter 114 reads index 113, the last row.
    const NameRow &row = kChapterNames[std::size_t(chapterNumber - 1)];
    // Without a length argument fromUtf16 reads up to the terminating zero, which u"" literals
    // always have.
    return {QString::fromUtf16(row.chinese), QString::fromUtf16(row.arabic)};
}

// Returns a copy of the table entry. Part 2 gives {2, 142}: a part may begin in the middle of a
// chapter, so callers need the verse as well as the chapter.
DrawerTables::PartStart DrawerTables::partStart(int part)
{
    // Same guard as in chapterName(), against the part count: 30 passes and reads index 29, while
    // 0 and 31 throw.
    if (part < 1 || part > kPartCount)
        throw std::out_of_range("a part number runs from 1 to 30");
    return kPartStarts[std::size_t(part - 1)];
}

// Does not check the range, unlike partStart(): part 7 gives "Juz_7", and 0 would give "Juz_0"
// without an exception. There is no zero padding.
QString DrawerTables::partTitleKey(int part) { return QStringLiteral("Juz_") + QString::number(part); }

// Gives plain text, not HTML, so a caller that puts it into markup has to escape it, as
// chapterRowHtml() does.
QString DrawerTables::chapterRowPrefix(int chapterNumber)
{
    // The decimal number is added in front of whatever ordinal the name already has: chapter 36
    // gives "36. 第三十六章 雅辛 - ". An out-of-range number throws from chapterName(), so no partial
    // prefix is returned.
    return QString::number(chapterNumber) + QStringLiteral(". ") + chapterName(chapterNumber).chinese
        + QStringLiteral(" - ");
}

// Keeps the two names in separate spans so that the font family applies to the Arabic one alone.
// The name is looked up twice, here and inside chapterRowPrefix(), and both lookups use the same
// number, so the halves belong to the same chapter.
QString DrawerTables::chapterRowHtml(int chapterNumber)
{
    // The two-argument arg() fills both places in one pass. Chained calls would scan the inserted
    // prefix again, and a "%2" inside it would be taken for a placeholder. Escaping happens before
    // insertion, so it affects the names but not the span tags.
    const ChapterName name = chapterName(chapterNumber);
    // pre-wrap: the names' runs of spaces are part of the text.
    return QStringLiteral("<span style=\"white-space:pre-wrap; font-weight:600;\">%1</span>"
                          "<span style=\"font-family:'dubai'; font-weight:600;\">%2</span>")
        .arg(chapterRowPrefix(chapterNumber).toHtmlEscaped(), name.arabic.toHtmlEscaped());
}

// Computes the unclamped position in integers and converts it on return. Chapter 1 gives 51 × 0 +
// 101 = 101, chapter 2 gives 152 and chapter 114 gives 51 × 113 + 101 = 5864. The number is not
// checked, so values below 0 give a negative offset. A change to either header's height has to be
// made in this sum too.
qreal DrawerTables::scrollOffset(int chapterNumber)
{
    // The parts header (53) and the chapters header (48) come before the first row.
    return kChapterRowHeight * (chapterNumber - 1) + 53 + 48;
}

// Limits the offset from the one-argument overload to what the list can scroll. With an extent of
// 5000, chapter 114 stops at 5000 instead of 5864, while chapter 2 keeps its 152.
qreal DrawerTables::scrollOffset(int chapterNumber, qreal maxScrollExtent)
{
    // std::clamp is undefined when the upper bound is below the lower one, so a negative extent is
    // first raised to 0, and the result is then 0. It returns a reference to one of these
    // temporaries, which is fine here because the function returns by value.
    return std::clamp(scrollOffset(chapterNumber), qreal(0), std::max(qreal(0), maxScrollExtent));
}

} // namespace mirvale
