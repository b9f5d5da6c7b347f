// The layout the program reads (kept in step with src/app/core/services/database_tables.h; the
// program's integration test compares the generated file with it) and the SQL text of a content set.

const I = 'INTEGER';
const T = 'TEXT';
export const TABLES = [
  { name: 'languages', rows: 'languages', columns: [['id', I], ['name', T], ['iso_code', T], ['created_at', T], ['updated_at', T]] },
  {
    name: 'ayas',
    rows: 'ayas',
    columns: [['id', I], ['index', I], ['text', T], ['clean_text', T], ['sura_id', I], ['range_id', I], ['created_at', T], ['updated_at', T]],
  },
  {
    name: 'suras',
    rows: 'suras',
    columns: [['id', I], ['name', T], ['decorated_name', T], ['ayas', I], ['type', T], ['start', I], ['rukus', I], ['created_at', T], ['updated_at', T]],
  },
  {
    name: 'introductions',
    rows: 'introductions',
    columns: [['id', I], ['language_id', I], ['sura_id', I], ['title', T], ['intro', T], ['created_at', T], ['updated_at', T]],
  },
  {
    name: 'ranges',
    rows: 'ranges',
    columns: [['id', I], ['sura_id', I], ['index_from', I], ['index_to', I], ['created_at', T], ['updated_at', T]],
  },
  {
    name: 'language_range',
    rows: 'languageRanges',
    columns: [
      ['id', I], ['language_id', I], ['range_id', I],
      ['ayas_subject', T, true], ['ayas_translation', T, true], ['total_ayas_meaning', T, true], ['ayas_explaination', T, true],
      ['created_at', T], ['updated_at', T],
    ],
  },
];

// Not part of the layout the program relies on: they only make its lookups by chapter, verse and
// range cheap (the program declares none and reads a file without them just as well).
export const INDEXES = [
  ['ayas_range_id', 'ayas', ['range_id']],
  ['ayas_sura_id_index', 'ayas', ['sura_id', 'index']],
  ['ranges_sura_id', 'ranges', ['sura_id']],
  ['language_range_range_id', 'language_range', ['range_id']],
  ['introductions_sura_id', 'introductions', ['sura_id']],
];

const quote = (name) => `"${name.replace(/"/g, '""')}"`;

export function createStatement(table) {
  const columns = table.columns.map(([name, type, nullable]) => {
    let def = `${quote(name)} ${type} ${nullable ? 'NULL' : 'NOT NULL'}`;
    if (name === 'id') def += ' PRIMARY KEY AUTOINCREMENT';
    return def;
  });
  return `CREATE TABLE IF NOT EXISTS ${quote(table.name)} (${columns.join(', ')})`;
}

export function literal(value) {
  if (value === null || value === undefined) return 'NULL';
  if (typeof value === 'number') {
    if (!Number.isSafeInteger(value)) throw new Error(`not an integer: ${value}`);
    return String(value);
  }
  if (typeof value === 'string') return `'${value.replace(/'/g, "''")}'`;
  throw new Error(`no SQL form for ${typeof value}`);
}

// The whole file as one transaction; user_version stays 0 so the program adopts the file as new.
export function toSql(content) {
  const out = ['BEGIN;'];
  for (const table of TABLES) out.push(createStatement(table) + ';');
  for (const table of TABLES) {
    const names = table.columns.map(([name]) => quote(name)).join(', ');
    for (const row of content[table.rows]) {
      for (const key of Object.keys(row))
        if (!table.columns.some(([name]) => name === key)) throw new Error(`${table.name} has no column ${key}`);
      const values = table.columns.map(([name, , nullable]) => {
        const v = row[name];
        if ((v === null || v === undefined) && !nullable) throw new Error(`${table.name}.${name} is NULL in row ${row.id}`);
        return literal(v);
      });
      out.push(`INSERT INTO ${quote(table.name)} (${names}) VALUES (${values.join(', ')});`);
    }
  }
  for (const [name, table, columns] of INDEXES)
    out.push(`CREATE INDEX ${quote(name)} ON ${quote(table)} (${columns.map(quote).join(', ')});`);
  out.push('COMMIT;', 'PRAGMA user_version = 0;', '');
  return out.join('\n');
}
