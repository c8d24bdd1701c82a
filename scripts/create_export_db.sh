#!/usr/bin/env bash
# Creates an empty export database: an SQLite file with the tables Quorel's
# database export writes (samples/export_schema.sql, with foreign keys).
#   bash scripts/create_export_db.sh <file.db>
# A relative path starts at the folder the script is called from. An
# existing file is left alone. For PostgreSQL run the same schema with
#   psql -d <database> -f samples/export_schema.sql
set -euo pipefail
schema="$(cd "$(dirname "$0")/.." && pwd)/samples/export_schema.sql"
if [ $# -ne 1 ]; then
  echo "usage: bash scripts/create_export_db.sh <file.db>" >&2
  exit 2
fi
if [ -e "$1" ]; then
  echo "$1 exists already; nothing was changed" >&2
  exit 1
fi
if ! command -v sqlite3 >/dev/null; then
  echo "sqlite3 is missing: bash scripts/setup.sh installs it" >&2
  exit 1
fi
# One transaction: a failure leaves no half-made file behind.
if ! { echo "BEGIN;"; cat "$schema"; echo "COMMIT;"; } | sqlite3 -bail "$1"; then
  rm -f "$1"
  echo "the schema could not be created in $1" >&2
  exit 1
fi
echo "created $1"
