// Builds the rows of the shipped content database from the two pinned packages. Pure and
// deterministic: the same package versions always give the same rows in the same order.
import { createRequire } from 'node:module';
import { SurahList, RukuList, meta } from 'quran-meta/hafs';

const require = createRequire(import.meta.url);

// Every row carries the same fixed time, so the file does not change from build to build.
export const STAMP = '2024-01-01 00:00:00';
export const LANGUAGE = { id: 1, name: '中文', isoCode: 'zh' };

// Arabic marks dropped from the search text; alef wasla becomes a plain alef.
const MARKS = /[\u0610-\u061A\u064B-\u065F\u0670\u06D6-\u06ED]/gu;
export function cleanArabic(text) {
  return text.replace(MARKS, '').replace(/\u0671/gu, '\u0627');
}

export function escapeHtml(text) {
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');
}

function loadSources() {
  const arabic = require('quran-json/dist/quran.json');
  const chinese = require('quran-json/dist/quran_zh.json');
  if (arabic.length !== meta.numSurahs || chinese.length !== meta.numSurahs)
    throw new Error('the text package does not hold 114 chapters');
  return { arabic, chinese };
}

function subjectLine(chapterNumber, chineseName, from, to) {
  const verses = from === to ? `第${from}节` : `第${from}至${to}节`;
  return `第${chapterNumber}章「${chineseName}」${verses}`;
}

function translationHtml(verses) {
  return verses.map((v) => `<p>（${v.number}）${escapeHtml(v.translation)}</p>`).join('');
}

function introduction(chapter, transliteration, meaning) {
  const kind = chapter.type === 'Meccan' ? '麦加章' : '麦地那章';
  const place = chapter.type === 'Meccan' ? '麦加' : '麦地那';
  return {
    title: `第${chapter.id}章「${meaning}」简介`,
    intro:
      `本章是《古兰经》第${chapter.id}章，阿拉伯文名为“${chapter.name}”（${transliteration}），` +
      `意为“${meaning}”。本章属${kind}，降示于${place}时期，` +
      `共${chapter.ayas}节，分为${chapter.rukus}个段落（鲁库）。`,
  };
}

// Returns { languages, suras, ayas, ranges, languageRanges, introductions }, each a list of rows
// whose keys are the column names.
export function buildContent() {
  const { arabic, chinese } = loadSources();
  const stamp = { created_at: STAMP, updated_at: STAMP };

  const suras = [];
  const ayas = [];
  const chapterOfVerse = []; // global verse id -> [chapter, verse number]
  for (let n = 1; n <= meta.numSurahs; n++) {
    const [start, count, , rukus, vowelledName, isMeccan] = SurahList[n];
    const ar = arabic[n - 1];
    const zh = chinese[n - 1];
    if (ar.id !== n || zh.id !== n || ar.verses.length !== count || zh.verses.length !== count)
      throw new Error(`chapter ${n} does not match the metadata`);
    suras.push({
      id: n,
      name: cleanArabic(vowelledName),
      decorated_name: vowelledName,
      ayas: count,
      type: isMeccan ? 'Meccan' : 'Medinan',
      start,
      rukus,
      ...stamp,
    });
    for (let i = 0; i < count; i++) {
      const verse = ar.verses[i];
      if (verse.id !== i + 1 || zh.verses[i].id !== i + 1) throw new Error(`chapter ${n} verse ${i + 1} out of order`);
      chapterOfVerse[start + i] = [n, i + 1];
      ayas.push({
        id: start + i,
        index: i + 1,
        text: verse.text,
        clean_text: cleanArabic(verse.text),
        sura_id: n,
        range_id: 0, // set below
        ...stamp,
        translation: zh.verses[i].translation,
      });
    }
  }
  if (ayas.length !== meta.numAyahs) throw new Error(`expected ${meta.numAyahs} verses, found ${ayas.length}`);

  // One range per ruku. RukuList holds the first verse id of each ruku between a leading 0 and a
  // trailing end marker.
  const ranges = [];
  const languageRanges = [];
  for (let k = 1; k <= meta.numRukus; k++) {
    const first = RukuList[k];
    const last = RukuList[k + 1] - 1;
    const [chapter, from] = chapterOfVerse[first];
    const [lastChapter, to] = chapterOfVerse[last];
    if (chapter !== lastChapter) throw new Error(`ruku ${k} crosses from chapter ${chapter} to ${lastChapter}`);
    ranges.push({ id: k, sura_id: chapter, index_from: from, index_to: to, ...stamp });
    const verses = [];
    for (let id = first; id <= last; id++) {
      const verse = ayas[id - 1];
      verse.range_id = k;
      verses.push({ number: verse.index, translation: verse.translation });
    }
    languageRanges.push({
      id: k,
      language_id: LANGUAGE.id,
      range_id: k,
      ayas_subject: subjectLine(chapter, chinese[chapter - 1].translation, from, to),
      ayas_translation: translationHtml(verses),
      total_ayas_meaning: null,
      ayas_explaination: null,
      ...stamp,
    });
  }
  for (const verse of ayas) {
    if (!verse.range_id) throw new Error(`verse ${verse.sura_id}:${verse.index} has no ruku`);
    delete verse.translation;
  }
  const rukuCount = new Map();
  for (const r of ranges) rukuCount.set(r.sura_id, (rukuCount.get(r.sura_id) ?? 0) + 1);
  for (const s of suras)
    if (rukuCount.get(s.id) !== s.rukus) throw new Error(`chapter ${s.id}: ${rukuCount.get(s.id)} rukus, metadata says ${s.rukus}`);

  const introductions = suras.map((s) => ({
    id: s.id,
    language_id: LANGUAGE.id,
    sura_id: s.id,
    ...introduction(s, arabic[s.id - 1].transliteration, chinese[s.id - 1].translation),
    ...stamp,
  }));

  const languages = [{ id: LANGUAGE.id, name: LANGUAGE.name, iso_code: LANGUAGE.isoCode, ...stamp }];
  return { languages, suras, ayas, ranges, languageRanges, introductions };
}
