#!/usr/bin/env bash
# Checks that the commands a README shows can be copied as they stand: every shell code block
# parses (bash -n), every command in it that is a path of the checkout names an executable file
# there, and every script of scripts/ or .ci/ the text names exists and is executable.
#   check-readme.sh [README]   (default: the checkout's README.md)
# Shell blocks are fenced with ``` or ```sh/bash/shell; an indented code block is refused, since it
# would escape the check.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
readme=${1:-$root/README.md}
base=$(cd "$(dirname "$readme")" && pwd)
fail=0
bad() { echo "$readme:$1: $2" >&2; fail=1; }

# Blocks as "start line<TAB>language" headers followed by their lines, blocks apart by a NUL line.
blocks=$(awk '
    /^ ? ? ?```/ {
        if (!fence) { fence = 1; lang = $0; sub(/^[ ]*```[ ]*/, "", lang); print "@@" NR "\t" lang; next }
        fence = 0; print "@@end"; next
    }
    fence { print; next }
    /^(    |\t)[^ \t]/ && prev ~ /^[ \t]*$/ && !inlist { print "@@indented " NR }
    {
        if ($0 ~ /^([-*+]|[0-9]+\.)[ ]/) inlist = 1
        else if ($0 ~ /^[^ \t]/) inlist = 0
        prev = $0
    }
    END { if (fence) print "@@open" }
' "$readme")

start=0 lang= body=
check_block() {
    case "$lang" in "" | sh | bash | shell) ;; *) return 0 ;; esac
    local err
    if ! err=$(bash -n <<<"$body" 2>&1); then
        bad "$start" "this block does not parse: ${err##*: }"
    fi
    # The first word of every simple command (after variable assignments and sudo).
    local line word n=$start
    while IFS= read -r line; do
        n=$((n + 1))
        line=${line%%#*}
        while IFS= read -r part; do
            read -r -a words <<<"$part" || true
            for word in "${words[@]}"; do
                [[ "$word" =~ ^[A-Za-z_][A-Za-z0-9_]*= || "$word" == sudo ]] && continue
                case "$word" in
                /* | build/* | */build/* | '~/'* | *'$'*) ;;
                */*)
                    [ -x "$base/$word" ] && [ -f "$base/$word" ] ||
                        bad "$n" "$word is no executable file of the checkout"
                    ;;
                esac
                break
            done
        done < <(sed 's/&&\|||\|[;|()]/\n/g' <<<"$line")
    done <<<"$body"
}

while IFS= read -r line; do
    case "$line" in
    "@@indented "*) bad "${line#@@indented }" "indented code block: fence it with \`\`\` so that it is checked" ;;
    "@@open") bad "$start" "code block without its closing fence" ;;
    "@@end") check_block; body= ;;
    @@*) start=${line#@@}; lang=${start#*$'\t'}; start=${start%%$'\t'*}; body= ;;
    *) body+=$line$'\n' ;;
    esac
done <<<"$blocks"

# Scripts the prose names.
while IFS=: read -r n name; do
    [ -x "$base/$name" ] && [ -f "$base/$name" ] || bad "$n" "$name is no executable script of the checkout"
done < <(grep -noE '(^|[^A-Za-z0-9_./-])(scripts/[A-Za-z0-9_.-]+\.sh|\.ci/[A-Za-z0-9_.-]+)' "$readme" |
    sed -E 's/^([0-9]+):[^s.]*/\1:/')

exit $fail
