#!/usr/bin/env bash
# The rules of src/CONVENTIONS.md that a line of code shows, checked by grep over src/.
#   check_conventions.sh [TREE]   checks TREE/src (default: this checkout); exit 1 on a breach
#   check_conventions.sh --planted   runs the check over tests/scripts/conventions-planted, where
#                                    each rule has one planted breach, and fails unless every rule
#                                    finds its own.
# A file a rule lets off is named beside the rule with its reason; CONVENTIONS.md says the same.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)

if [ "${1:-}" = "--planted" ]; then
    out=$("$0" "$here/conventions-planted" 2>&1)
    rc=$?
    missing=0
    for rule in failure-text typed-number server-day text-constant question working-popup sql-splice; do
        if ! grep -q "^\[$rule\] " <<<"$out"; then
            echo "the planted breach of $rule was not found"
            missing=1
        fi
    done
    if [ "$rc" = 0 ] || [ "$missing" = 1 ]; then
        printf '%s\n' "$out"
        exit 1
    fi
    echo "every rule found its planted breach"
    exit 0
fi

tree=${1:-$repo}
cd "$tree/src" || exit 2
failures=0

# rule NAME MESSAGE PATTERN [FILE THE RULE LETS OFF ...]: every line of a .cpp or .h outside
# platform/ that matches the Perl pattern is a breach, unless its file is let off.
rule() {
    local name=$1 message=$2 pattern=$3
    shift 3
    local hits
    hits=$(grep -rnP --include='*.cpp' --include='*.h' -- "$pattern" . 2>/dev/null |
        sed 's|^\./||' | grep -v '^platform/')
    for allowed in "$@"; do
        hits=$(grep -v "^$allowed:" <<<"$hits")
    done
    [ -z "$hits" ] && return
    while IFS= read -r hit; do
        echo "[$name] $message: $hit"
        failures=$((failures + 1))
    done <<<"$hits"
}

# What a catch shows goes through FailureText, so that a lost connection and a refused right read
# in the program's words. The login shows the server's own words for a refused login.
rule failure-text "shows an exception's raw text; use FailureText" \
    '\b(ShowMsgBox|inform|Inform|MessageDlg\w*|showFailure)\(.*\be\.(what|message)\(\)' \
    app/logindialog.cpp

# Typed numbers are read by ParseTypedNumber alone. The count screen takes the separators out of
# the quantity while it is being edited (and reads it through ParseTypedNumber).
rule typed-number "strips group separators itself; use ParseTypedNumber" \
    "\.(remove|replace)\((u?','|u?\",\"|QLatin1Char\(','\)|QStringLiteral\(\",\"\))[,)]" \
    core/typednumber.cpp stocktaking/countscreen.cpp

# Today is the server's: ServerDay() (core/dmf.h). The files below use the workstation's clock
# as CONVENTIONS.md lists them under "Today is the server's day".
rule server-day "asks for the server's day itself; use ServerDay()" \
    'DMF\s*\?\s*DMF->GetServerDate\(\)\.date\(\)\s*:\s*QDate::currentDate' \
    core/dmf.cpp
rule server-day "reads the workstation's clock; use ServerDay() or list the file's reason" \
    'QDate(Time)?::current(Date|DateTime)\(\)' \
    core/dmf.cpp core/session.cpp \
    disposal/disposaldatedialog.cpp outbound/intake/intakeslippage.cpp \
    outbound/newbooks/postingdatedialog.cpp outbound/newbooks/distributionbookdialog.cpp \
    outbound/slips/slipheaderdialog.cpp bases/batchscreen/batchscreen.cpp \
    outbound/parcels/parceldialog.cpp outbound/datedialog.cpp inbound/returnheaderdialog.cpp \
    inbound/returnbatchscreen.cpp admin/userscreens.cpp masterdata/publisherdialog.cpp \
    outbound/intake/orderfiledialog.cpp dialogs/calendarmonth.cpp \
    bases/docscreen/doclayout.cpp bases/docscreen/headerfields.cpp bases/batchscreen/batchlayout.cpp \
    outbound/slips/slipcopydialog.cpp masterdialogs/partnerdialog.cpp masterdata/groupmaster.cpp \
    billing/depositscreen.cpp billing/receivablescreens.cpp closing/closingscreens.cpp

# A message, a question or an input box takes its words from a texts constant.
rule text-constant "a message call with words of its own; move them to the area's texts" \
    '(?<![\w.>])(ShowMsgBox|AskYes|askYes|Ask|yes|inform|Inform|MessageDlg\w*|AskYesOnPlatformBox|InputBoxEx)\(.*(QStringLiteral\(|\bu)"[^"]*[\x{AC00}-\x{D7A3}]'

# A question's answer is read through AskYes alone. The pattern's stand-in services (used before
# any wiring, with no popups of the program) ask Qt directly.
rule question "reads a question's modal result itself; use AskYes" \
    '\bmr(Yes|No)\b|QMessageBox::(Yes|No)\b' \
    core/popups.cpp core/popups.h bases/pattern/patternservices.cpp

# The working pop-up is shown by the WorkingPopup guard; only the guard's wiring calls the pair.
rule working-popup "shows or hides the working pop-up by hand; use WorkingPopup" \
    '\b(ShowWorking|HideWorking)\(' \
    core/popups.cpp core/popups.h core/workingpopup.h core/workingpopup.cpp bases/pattern/wiring.cpp

# Values are bound: no statement's text takes what an edit holds.
rule sql-splice "splices an edit's text into SQL; bind it" \
    '\bsetSql\(.*->(text|currentText)\(\)'

if [ "$failures" -gt 0 ]; then
    echo "$failures line(s) break src/CONVENTIONS.md"
    exit 1
fi
exit 0
