#include "core/utils/chinese_script.h"
#include "core/diagnostics/log_categories.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QString>

#include <opencc/opencc.h>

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

// Windows carries the dictionary beside the program; elsewhere OpenCC finds its own.
QByteArray configPath()
{
#if defined(Q_OS_WIN)
    if (QCoreApplication::instance()) {
        const QString bundled =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("opencc/t2s.json"));
        if (QFileInfo::exists(bundled))
            return bundled.toUtf8();
    }
#endif
    return QByteArrayLiteral("t2s.json");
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
    const QByteArray path = configPath();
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
} // namespace

char32_t ChineseScript::toSimplified(char32_t c)
{
    if (!isHan(c))
        return c;
    return table().simplified.value(c, c);
}

bool ChineseScript::available() { return table().available; }

} // namespace mirvale
