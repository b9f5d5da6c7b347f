/*
 * Describes the content database as constant data: one column list for each table, wrapped in a
 * table descriptor, with the content tables gathered in kAll. Tables and columns carry two names,
 * the one in the database file first and the one the program uses second, so the file's wording
 * stays out of the rest of the code. Code that walks kAll meets the content tables in creation
 * order; ContentMeta has to be named directly.
 */
#pragma once

#include "core/services/table_descriptor.h"

#include <array>

namespace mirvale::tables {

// created_at and updated_at close this list and those of the other content tables; content_meta
// has neither.
inline constexpr ColumnDescriptor kLanguagesColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"name", "name", ColumnType::Text},
    {"iso_code", "isoCode", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};
// "index" is an SQL keyword, and so is its second name "order", so a statement that uses either as
// an identifier has to quote it. A row with sura_id 2 and index 5 reads as chapterNumber 2, order
// 5.
inline constexpr ColumnDescriptor kVersesColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"index", "order", ColumnType::Integer},
    {"text", "content", ColumnType::Text},
    {"clean_text", "cleanContent", ColumnType::Text},
    {"sura_id", "chapterNumber", ColumnType::Integer},
    {"range_id", "rangeId", ColumnType::Integer},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};
// The column "ayas" is an integer count here, while the table of the same name holds the verses
// themselves.
inline constexpr ColumnDescriptor kChaptersColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"name", "name", ColumnType::Text},
    {"decorated_name", "decoratedName", ColumnType::Text},
    {"ayas", "versesCount", ColumnType::Integer},
    {"type", "type", ColumnType::Text},
    {"start", "start", ColumnType::Integer},
    {"rukus", "rukus", ColumnType::Integer},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};
inline constexpr ColumnDescriptor kChapterIntroductionsColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"language_id", "languageId", ColumnType::Integer},
    {"sura_id", "chapterNumber", ColumnType::Integer},
    {"title", "title", ColumnType::Text},
    {"intro", "content", ColumnType::Text},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};
// A range names its verses by chapter and two verse numbers, not by verse ids: sura_id 2,
// index_from 1 and index_to 5 become chapterNumber 2, fromVerseNumber 1 and toVerseNumber 5.
inline constexpr ColumnDescriptor kRangesColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"sura_id", "chapterNumber", ColumnType::Integer},
    {"index_from", "fromVerseNumber", ColumnType::Integer},
    {"index_to", "toVerseNumber", ColumnType::Integer},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};
// The four text columns pass a fourth value, true; the columns that leave it out get
// ColumnDescriptor's default. The spelling "ayas_explaination" is the file's own name and has to
// stay as it is.
inline constexpr ColumnDescriptor kRangeTranslationsColumns[] = {
    {"id", "id", ColumnType::Integer},
    {"language_id", "languageId", ColumnType::Integer},
    {"range_id", "rangeId", ColumnType::Integer},
    {"ayas_subject", "subject", ColumnType::Text, true},
    {"ayas_translation", "translation", ColumnType::Text, true},
    {"total_ayas_meaning", "meaning", ColumnType::Text, true},
    {"ayas_explaination", "explanation", ColumnType::Text, true},
    {"created_at", "createdAt", ColumnType::DateTime},
    {"updated_at", "updatedAt", ColumnType::DateTime},
};

// Written by this program when it stamps a file, so the file itself records which content it holds.
inline constexpr ColumnDescriptor kContentMetaColumns[] = {
    {"key", "key", ColumnType::Text},
    {"value", "value", ColumnType::Integer},
};

// Being inline, each descriptor is one object in the whole program, so the addresses in kAll are
// the same in every source file that includes this header.
inline const TableDescriptor Languages{"languages", "languages", kLanguagesColumns};
inline const TableDescriptor Verses{"ayas", "verses", kVersesColumns};
inline const TableDescriptor Chapters{"suras", "chapters", kChaptersColumns};
inline const TableDescriptor ChapterIntroductions{"introductions", "chapterIntroductions",
                                                  kChapterIntroductionsColumns};
inline const TableDescriptor Ranges{"ranges", "ranges", kRangesColumns};
inline const TableDescriptor RangeTranslations{"language_range", "rangeTranslations", kRangeTranslationsColumns};

inline const TableDescriptor ContentMeta{"content_meta", "contentMeta", kContentMetaColumns};

// Every Quran chapter must be readable in a content file.
inline constexpr qint64 kChapterCount = 114;

// In the order in which a new file gets them (content_meta is not content: only stamped files have it).
inline const std::array<const TableDescriptor *, 6> kAll = {
    &Languages, &Verses, &Chapters, &ChapterIntroductions, &Ranges, &RangeTranslations};

// The value written to user_version once the tables exist.
inline constexpr int kSchemaVersion = 1;

} // namespace mirvale::tables
