#!/usr/bin/env bash
# Copies the project's programs (tests/programs/ and examples/, where they exist) as seeds into the corpus
# of every fuzz target that reads programs: those whose source says "// fuzz-seeds: programs".
#   scripts/fuzz-seeds.sh [DEST]   DEST defaults to fuzz/corpus; the seeds land in DEST/<target>/.
# A seed is named after its path, so copying again replaces it instead of adding a duplicate.
set -euo pipefail
cd "$(dirname "$0")/.."
dest=${1:-fuzz/corpus}

programs=()
for dir in tests/programs examples; do
  if [ -d "$dir" ]; then
    while IFS= read -r -d '' file; do programs+=("$file"); done < <(find "$dir" -type f -name '*.qor' -print0 | sort -z)
  fi
done

copied=0
for source in fuzz/targets/*.cpp; do
  grep -q '^// fuzz-seeds: programs$' "$source" || continue
  name=$(basename "$source" .cpp)
  mkdir -p "$dest/$name"
  for file in "${programs[@]}"; do
    cp "$file" "$dest/$name/program-${file//\//-}"
    copied=$((copied + 1))
  done
done
echo "fuzz-seeds: $copied program seeds copied to $dest"
