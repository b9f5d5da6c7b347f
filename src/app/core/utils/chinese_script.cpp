#include "core/utils/chinese_script.h"
#include "core/diagnostics/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>

#include <opencc/opencc.h>

#include <algorithm>
#include <array>
#include <numeric>
#include <memory>

namespace mirvale {

namespace {
// The Han blocks of the Basic Multilingual Plane, where the dictionary's traditional characters
// are: extension A, the main block and the compatibility forms. Converting the planes beyond too
// would triple the table's one-off cost for characters no reader types.
constexpr std::pair<char32_t, char32_t> kHanBlocks[] = {{0x3400, 0x4DBF}, {0x4E00, 0x9FFF}, {0xF900, 0xFAFF}};

bool isHan(char32_t c)
{
    for (const auto &[first, last] : kHanBlocks) {
        if (c >= first && c <= last)
            return true;
    }
    return false;
}

// Windows carries the dictionaries beside the program; elsewhere OpenCC finds its own.
QByteArray configPath(const char *config)
{
#if defined(Q_OS_WIN)
    if (QCoreApplication::instance()) {
        const QString bundled = QDir(QCoreApplication::applicationDirPath())
                                    .filePath(QStringLiteral("opencc/") + QString::fromLatin1(config));
        if (QFileInfo::exists(bundled))
            return bundled.toUtf8();
    }
#endif
    return QByteArray(config);
}

struct Table
{
    QHash<char32_t, char32_t> simplified;
    bool available = false;
};

// Every Han character converted once, one per line so that no phrase rule joins two of them; the
// characters that change make the table.
Table buildTable()
{
    Table table;
    const QByteArray path = configPath("t2s.json");
    opencc_t converter = opencc_open(path.constData());
    if (converter == reinterpret_cast<opencc_t>(-1)) {
        qCWarning(lcChineseScript) << "no traditional-to-simplified dictionary" << path << opencc_error();
        return table;
    }
    std::u32string all;
    for (const auto &[first, last] : kHanBlocks) {
        for (char32_t c = first; c <= last; ++c) {
            all.push_back(c);
            all.push_back(U'\n');
        }
    }
    const QByteArray input = QString::fromUcs4(all.data(), qsizetype(all.size())).toUtf8();
    char *output = opencc_convert_utf8(converter, input.constData(), size_t(input.size()));
    if (output) {
        const QList<QByteArray> lines = QByteArray(output).split('\n');
        opencc_convert_utf8_free(output);
        const QList<QByteArray> sources = input.split('\n');
        for (qsizetype i = 0; i < std::min(lines.size(), sources.size()); ++i) {
            if (lines[i] == sources[i])
                continue;
            const QList<uint> from = QString::fromUtf8(sources[i]).toUcs4();
            const QList<uint> to = QString::fromUtf8(lines[i]).toUcs4();
            if (from.size() == 1 && to.size() == 1)
                table.simplified.insert(from[0], to[0]);
        }
        table.available = true;
    } else {
        qCWarning(lcChineseScript) << "traditional-to-simplified conversion failed:" << opencc_error();
    }
    opencc_close(converter);
    return table;
}

const Table &table()
{
    static const Table built = buildTable();
    return built;
}
// One converter per traditional display, opened on first use. OpenCC's converter is not known to be
// safe across threads, so each is used under its lock.
class DisplayConverter
{
public:
    explicit DisplayConverter(const char *config)
        : m_config(config)
    {
    }
    ~DisplayConverter()
    {
        if (m_opened && m_converter != invalid())
            opencc_close(m_converter);
    }
    DisplayConverter(const DisplayConverter &) = delete;
    DisplayConverter &operator=(const DisplayConverter &) = delete;

    bool available()
    {
        QMutexLocker lock(&m_mutex);
        return open();
    }

    // UTF-8 in, UTF-8 out; the input itself when there is no dictionary.
    QByteArray convert(const QByteArray &utf8)
    {
        QMutexLocker lock(&m_mutex);
        if (!open() || utf8.isEmpty())
            return utf8;
        char *output = opencc_convert_utf8(m_converter, utf8.constData(), size_t(utf8.size()));
        if (!output)
            return utf8;
        QByteArray result(output);
        opencc_convert_utf8_free(output);
        return result;
    }

private:
    static opencc_t invalid() { return reinterpret_cast<opencc_t>(-1); }

    bool open()
    {
        if (!m_opened) {
            m_opened = true;
            const QByteArray path = configPath(m_config);
            m_converter = opencc_open(path.constData());
            if (m_converter == invalid())
                qCWarning(lcChineseScript) << "no dictionary for" << path << opencc_error();
        }
        return m_converter != invalid();
    }

    const char *m_config;
    QMutex m_mutex;
    bool m_opened = false;
    opencc_t m_converter = invalid();
};

DisplayConverter *converterFor(ChineseDisplay display)
{
    static DisplayConverter taiwan("s2tw.json");
    static DisplayConverter hongKong("s2hk.json");
    switch (display) {
    case ChineseDisplay::Taiwan: return &taiwan;
    case ChineseDisplay::HongKong: return &hongKong;
    case ChineseDisplay::Simplified: break;
    }
    return nullptr;
}

struct Run
{
    qsizetype start;
    qsizetype end;
};

// Han beyond the Basic Multilingual Plane (extensions B onward), which phrases may hold.
bool isSupplementaryHan(char32_t c) { return c >= 0x20000 && c <= 0x3FFFF; }

// The runs of Han characters in text, whole code points; with `html`, none inside a tag.
QList<Run> hanRuns(QStringView text, bool html)
{
    QList<Run> runs;
    qsizetype start = -1;
    bool inTag = false;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        qsizetype width = 1;
        char32_t code = c.unicode();
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            code = QChar::surrogateToUcs4(c, text[i + 1]);
            width = 2;
        }
        if (html && !inTag && c == QLatin1Char('<'))
            inTag = true;
        const bool han = !inTag && (width == 1 ? isHan(code) : isSupplementaryHan(code));
        if (html && inTag && c == QLatin1Char('>'))
            inTag = false;
        if (han && start < 0)
            start = i;
        else if (!han && start >= 0) {
            runs.append({start, i});
            start = -1;
        }
        i += width;
    }
    if (start >= 0)
        runs.append({start, text.size()});
    return runs;
}

QString convertRun(DisplayConverter &converter, QStringView run)
{
    return QString::fromUtf8(converter.convert(run.toUtf8()));
}

ChineseScript::Converted convertRuns(QStringView text, ChineseDisplay display, bool html)
{
    ChineseScript::Converted result;
    DisplayConverter *converter = converterFor(display);
    const QList<Run> runs = converter ? hanRuns(text, html) : QList<Run>();
    if (runs.isEmpty()) {
        result.text = text.toString();
        result.offsets.resize(text.size() + 1);
        std::iota(result.offsets.begin(), result.offsets.end(), qsizetype(0));
        return result;
    }
    // All runs in one call, one per line: a line break joins no phrase and comes back as it went.
    QString joined;
    for (const Run &run : runs) {
        if (!joined.isEmpty())
            joined += QLatin1Char('\n');
        joined += text.mid(run.start, run.end - run.start);
    }
    QStringList converted = QString::fromUtf8(converter->convert(joined.toUtf8())).split(QLatin1Char('\n'));
    if (converted.size() != runs.size()) {
        converted.clear();
        for (const Run &run : runs)
            converted.append(convertRun(*converter, text.mid(run.start, run.end - run.start)));
    }
    result.text.reserve(text.size());
    result.offsets.reserve(text.size() + 1);
    qsizetype at = 0;
    for (qsizetype r = 0; r < runs.size(); ++r) {
        const Run &run = runs[r];
        for (; at < run.start; ++at) {
            result.offsets.append(result.text.size());
            result.text += text[at];
        }
        const QString &out = converted[r];
        const qsizetype base = result.text.size();
        const qsizetype length = run.end - run.start;
        if (out.size() == length) {
            for (qsizetype k = 0; k < length; ++k)
                result.offsets.append(base + k);
        } else {
            // A phrase of another length: each character starts where the conversion of the run's
            // prefix before it ends.
            qsizetype last = 0;
            for (qsizetype k = 0; k < length; ++k) {
                // The second half of a pair goes where its first half went.
                if (k > 0 && text[run.start + k].isLowSurrogate()) {
                    result.offsets.append(base + last);
                    continue;
                }
                const qsizetype prefix = k == 0 ? 0 : convertRun(*converter, text.mid(run.start, k)).size();
                last = std::clamp(prefix, last, out.size());
                result.offsets.append(base + last);
            }
        }
        result.text += out;
        at = run.end;
    }
    for (; at < text.size(); ++at) {
        result.offsets.append(result.text.size());
        result.text += text[at];
    }
    result.offsets.append(result.text.size());
    return result;
}

} // namespace

bool ChineseScript::available(ChineseDisplay display)
{
    DisplayConverter *converter = converterFor(display);
    return !converter || converter->available();
}

ChineseScript::Converted ChineseScript::convertMapped(QStringView text, ChineseDisplay display)
{
    return convertRuns(text, display, false);
}

QString ChineseScript::convert(QStringView text, ChineseDisplay display)
{
    return display == ChineseDisplay::Simplified ? text.toString() : convertRuns(text, display, false).text;
}

QString ChineseScript::convertHtml(QStringView html, ChineseDisplay display)
{
    return display == ChineseDisplay::Simplified ? html.toString() : convertRuns(html, display, true).text;
}

ChineseScript::Converted ChineseScript::convertHtmlMapped(QStringView html, ChineseDisplay display)
{
    return convertRuns(html, display, true);
}

QString ChineseScript::languageTag(ChineseDisplay display)
{
    switch (display) {
    case ChineseDisplay::Taiwan: return QStringLiteral("zh-Hant-TW");
    case ChineseDisplay::HongKong: return QStringLiteral("zh-Hant-HK");
    case ChineseDisplay::Simplified: break;
    }
    return QStringLiteral("zh-Hans-CN");
}

char32_t ChineseScript::toSimplified(char32_t c)
{
    if (!isHan(c))
        return c;
    return table().simplified.value(c, c);
}

bool ChineseScript::available() { return table().available; }

} // namespace mirvale
