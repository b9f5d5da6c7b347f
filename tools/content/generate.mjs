#!/usr/bin/env node
// Writes the SQL of the shipped content database: node generate.mjs <out.sql>
// The sqlite3 command-line tool turns it into main.db (see content_database.cmake).
import { writeFileSync, renameSync } from 'node:fs';
import { buildContent } from './lib/content.mjs';
import { toSql } from './lib/sql.mjs';

const out = process.argv[2];
if (!out) {
  console.error('usage: node generate.mjs <out.sql>');
  process.exit(2);
}
const sql = toSql(buildContent());
writeFileSync(out + '.part', sql);
renameSync(out + '.part', out);
