// Checks of the generator itself; the generated file is checked by the program's integration tests.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { buildContent, cleanArabic } from '../lib/content.mjs';
import { toSql, literal, createStatement, TABLES } from '../lib/sql.mjs';

test('two runs give the same SQL', () => {
  assert.equal(toSql(buildContent()), toSql(buildContent()));
});

test('every verse lies in exactly one ruku of its own chapter, in order', () => {
  const { ayas, ranges, suras } = buildContent();
  assert.equal(suras.length, 114);
  assert.equal(ayas.length, 6236);
  assert.equal(ranges.length, 556);
  const byId = new Map(ranges.map((r) => [r.id, r]));
  let previous = null;
  for (const verse of ayas) {
    const range = byId.get(verse.range_id);
    assert.ok(range, `verse ${verse.sura_id}:${verse.index} has a range`);
    assert.equal(range.sura_id, verse.sura_id);
    assert.ok(verse.index >= range.index_from && verse.index <= range.index_to);
    if (previous) assert.ok(verse.range_id === previous.range_id || verse.range_id === previous.range_id + 1);
    previous = verse;
  }
});

test('the search text keeps no mark and no alef wasla', () => {
  assert.equal(cleanArabic('بِسۡمِ ٱللَّهِ'), 'بسم الله');
  for (const verse of buildContent().ayas)
    assert.doesNotMatch(verse.clean_text, /[\u0610-\u061A\u064B-\u065F\u0670\u06D6-\u06ED\u0671]/u);
});

test('texts are quoted for SQL and NULL stays NULL', () => {
  assert.equal(literal("it's"), "'it''s'");
  assert.equal(literal(null), 'NULL');
  assert.throws(() => literal(1.5));
  const rows = buildContent();
  rows.suras[0].name = null;
  assert.throws(() => toSql(rows), /suras\.name is NULL/);
});

test('the schema has the six tables with quoted, typed columns', () => {
  assert.deepEqual(TABLES.map((t) => t.name), ['languages', 'ayas', 'suras', 'introductions', 'ranges', 'language_range']);
  assert.equal(
    createStatement(TABLES[4]),
    'CREATE TABLE IF NOT EXISTS "ranges" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "sura_id" INTEGER NOT NULL, ' +
      '"index_from" INTEGER NOT NULL, "index_to" INTEGER NOT NULL, "created_at" TEXT NOT NULL, "updated_at" TEXT NOT NULL)',
  );
});
