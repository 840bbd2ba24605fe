/*
 * Parses arithmetic text into a list of items and evaluates it. TParser hands the text to a
 * TListStatement, which tries one candidate of each kind at the current position and keeps the one
 * that matches; parentheses and functions hold a nested list, which gives the recursion. A Parse
 * that returns true with length 0 means "not my kind", while false stops the whole parse.
 * ParsedLength is added up through the levels even on failure, and that sum becomes the error
 * position. Values are computed only after the complete text has been accepted.
 */
#include "dialogs/parser.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace dx {

namespace {

bool isBlank(QChar c) {
    return c == u'\t' || c == u'\n' || c == u'\r' || c == u' ';
}

bool isOperator(const TStatement* s) {
    return dynamic_cast<const TOperatorStatement*>(s) != nullptr;
}

bool isSign(const TStatement* s) {
    const QString op = s->SourceCode();
    return op == u"+" || op == u"-";
}

// The next count characters, upper-cased, equal word.
bool matchesWord(const QString& text, int index, const QString& word) {
    // Only the word itself is compared, not what follows it. In "PI2" the constant matches first,
    // and the list then refuses the 2 because it follows another value.
    return index + word.size() <= text.size() &&
           QStringView(text).mid(index, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Digits with at most one ".", so the only way it cannot be read is a magnitude out of range: a
// huge whole part overflows, an all-zero whole part can only underflow.
long double readNumber(const QString& digits) {
    const std::string s = digits.toStdString();
    long double v = 0;
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::fixed);
    if (ec == std::errc::result_out_of_range) {
        // Without a "." the find gives npos and the whole string is taken. Thousands of nonzero
        // digits thus give infinity, while "0." followed by thousands of zeros and a 1 gives 0.
        const auto whole = s.substr(0, s.find('.'));
        return whole.find_first_not_of('0') == std::string::npos
                   ? 0.0L
                   : std::numeric_limits<long double>::infinity();
    }
    return ec == std::errc() ? v : 0.0L;
}

} // namespace

// ---- TStatement

int TStatement::SkipBlanks(const QString& text, int index) {
    // The blanks are added to this item's own length here, so callers must not add them again.
    while (index < text.size() && isBlank(text.at(index))) {
        ++index;
        ++FParsedLength;
    }
    return index;
}

bool TStatement::Parse(const QString& text, int index) {
    Reset();
    return true;
}

void TStatement::Reset() {
    FSourceCode.clear();
    FParsedLength = 0;
}

// ---- TOperatorStatement

bool TOperatorStatement::Parse(const QString& text, int index) {
    Reset();
    if (index >= text.size()) return true;
    const QChar c = text.at(index);
    if (c == u'*' || c == u'+' || c == u'-' || c == u'/') {
        FSourceCode = c;
        FParsedLength = 1;
    }
    return true;
}

// ---- TRealStatement

bool TRealStatement::Parse(const QString& text, int index) {
    // A sign is not part of the number; the list handles it as an operator. "5." is accepted as 5,
    // while ".5" does not match.
    Reset();
    FValue = 0;
    bool haveDigit = false;
    bool haveDot = false;
    int i = index;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c >= u'0' && c <= u'9') {
            haveDigit = true;
        } else if (c == u'.') {
            if (!haveDigit) break; // a leading "." is not a number
            if (haveDot) {
                // The length stops at the second dot, so "1.2.3" reports its error at position 3.
                // The source text stays empty.
                FParsedLength = i - index;
                return false;
            }
            haveDot = true;
        } else {
            break;
        }
    }
    FParsedLength = i - index;
    FSourceCode = text.mid(index, FParsedLength);
    if (FParsedLength > 0) FValue = readNumber(FSourceCode);
    return true;
}

// ---- TFenceStatement

TFenceStatement::TFenceStatement() : FListStatement(std::make_unique<TListStatement>()) {}
// Defined here because unique_ptr needs the complete TListStatement to delete it, and the header
// has only declared that type when it reaches this class.
TFenceStatement::~TFenceStatement() = default;

QString TFenceStatement::GetSourceCode() const {
    return u'(' + FListStatement->SourceCode() + u')';
}

bool TFenceStatement::Parse(const QString& text, int index) {
    Reset();
    FListStatement = std::make_unique<TListStatement>();
    if (index >= text.size() || text.at(index) != u'(') return true;
    ++FParsedLength;
    // Blanks are skipped before the list starts, because the list would count them in its own
    // length. That way "( )" leaves the list with length 0 and is rejected as empty.
    int i = SkipBlanks(text, index + 1);
    const bool ok = FListStatement->Parse(text, i);
    FParsedLength += FListStatement->ParsedLength();
    // The nested length has already been added, so the error position falls inside the
    // parentheses: "2*(3" fails at 4, where the ")" was expected.
    if (!ok || FListStatement->ParsedLength() == 0) return false;
    i = SkipBlanks(text, i + FListStatement->ParsedLength());
    if (i >= text.size() || text.at(i) != u')') return false;
    ++FParsedLength;
    return true;
}

long double TFenceStatement::GetValue() const {
    return FListStatement->Value();
}

// ---- TPiStatement

bool TPiStatement::Parse(const QString& text, int index) {
    Reset();
    // Matches in any letter case, while the source text is always reported as "PI".
    if (matchesWord(text, index, QStringLiteral("PI"))) FParsedLength = 2;
    return true;
}

long double TPiStatement::GetValue() const {
    return 3.1415926535897932385L;
}

// ---- TFunctionStatement

TFunctionStatement::TFunctionStatement(const QString& name)
    : FFunction(name), FListStatement(std::make_unique<TListStatement>()) {}
TFunctionStatement::~TFunctionStatement() = default;

// Uses the stored name and drops blanks, so "sin( 1 )" comes back as "SIN(1)".
QString TFunctionStatement::GetSourceCode() const {
    return FFunction + u'(' + FListStatement->SourceCode() + u')';
}

bool TFunctionStatement::Parse(const QString& text, int index) {
    Reset();
    FListStatement = std::make_unique<TListStatement>();
    if (!matchesWord(text, index, FFunction)) return true;
    FParsedLength = int(FFunction.size());
    int i = SkipBlanks(text, index + FParsedLength);
    // Once the name has matched, a missing "(" is an error and not a mismatch. "SIN 1" fails at
    // position 4, after the name and the blank.
    if (i >= text.size() || text.at(i) != u'(') return false;
    ++FParsedLength;
    i = SkipBlanks(text, i + 1);
    const bool ok = FListStatement->Parse(text, i);
    FParsedLength += FListStatement->ParsedLength();
    if (!ok || FListStatement->ParsedLength() == 0) return false;
    i = SkipBlanks(text, i + FListStatement->ParsedLength());
    if (i >= text.size() || text.at(i) != u')') return false;
    ++FParsedLength;
    return true;
}

long double TFunctionStatement::Argument() const {
    return FListStatement->Value();
}

// The argument is in radians, as it is for the cosine and tangent below.
long double TSinStatement::GetValue() const {
    return std::sin(Argument());
}
long double TCosStatement::GetValue() const {
    return std::cos(Argument());
}
long double TTanStatement::GetValue() const {
    return std::tan(Argument());
}

// ---- TListStatement

QString TListStatement::GetSourceCode() const {
    QString s;
    for (const auto& item : FList)
        s += item->SourceCode();
    return s;
}

// Two values may not stand side by side, so "2(3)" is refused. "2*-3" and "2--3" pass, but "2*--3"
// and a leading "--3" do not. A refused item stays with the caller.
bool TListStatement::AddStatement(std::unique_ptr<TStatement>& statement) {
    const bool op = isOperator(statement.get());
    bool accept = true;
    if (FList.empty()) {
        accept = !op || isSign(statement.get());
    } else {
        const bool prevOp = isOperator(FList.back().get());
        if (!op && !prevOp) {
            accept = false;
        } else if (op && prevOp) {
            // A sign may follow a binary operator, but never a second sign.
            accept =
                isSign(statement.get()) && FList.size() >= 2 && !isOperator(FList[FList.size() - 2].get());
        }
    }
    if (accept) FList.push_back(std::move(statement));
    return accept;
}

bool TListStatement::Parse(const QString& text, int index) {
    Reset();
    ClearStatements();
    std::vector<std::unique_ptr<TStatement>> candidates;
    candidates.push_back(std::make_unique<TRealStatement>());
    candidates.push_back(std::make_unique<TOperatorStatement>());
    candidates.push_back(std::make_unique<TFenceStatement>());
    candidates.push_back(std::make_unique<TPiStatement>());
    candidates.push_back(std::make_unique<TSinStatement>());
    candidates.push_back(std::make_unique<TCosStatement>());
    candidates.push_back(std::make_unique<TTanStatement>());

    int pos = SkipBlanks(text, index);
    bool matched = true;
    while (matched) {
        matched = false;
        for (auto& candidate : candidates) {
            // A malformed item ends the parse at once without trying the other kinds. Its partial
            // length is added first, so the error position points into the item.
            if (!candidate->Parse(text, pos)) {
                FParsedLength += candidate->ParsedLength();
                return false;
            }
            const int length = candidate->ParsedLength();
            if (length == 0) continue;
            // The replacement is made before AddStatement, which moves the candidate into the list
            // and leaves the slot null. Without the refill the next round would call Parse on a
            // null pointer.
            auto fresh = candidate->Create();
            // The refused item's length is not added, so the error position is its start: 2 for "2
            // 3".
            if (!AddStatement(candidate)) return false;
            candidate = std::move(fresh);
            pos += length;
            FParsedLength += length;
            pos = SkipBlanks(text, pos);
            matched = true;
            break;
        }
    }
    // A trailing operator makes the list malformed. An empty list passes, so nested callers check
    // the length, and a text of blanks alone evaluates to 0.
    return FList.empty() || !isOperator(FList.back().get());
}

long double TListStatement::GetValue() const {
    // Flattens the items into terms that each carry the operator after them, folds "*" and "/",
    // then adds up. "-2*3+4" becomes 0-, 2*, 3+, 4, then 0-, 6+, 4, and gives -2.
    if (FList.empty()) return 0;

    struct Term {
        long double value;
        QChar op; // null for the last term
    };
    std::vector<Term> terms;
    long double sign = 1;
    const TStatement* prev = nullptr;
    for (const auto& item : FList) {
        if (isOperator(item.get())) {
            const QChar op = item->SourceCode().at(0);
            if (!prev) {
                // A leading sign becomes an operator after an invented 0, so it applies to the
                // whole first product.
                terms.push_back({0, op}); // a leading sign
            } else if (isOperator(prev)) {
                // A plus sign here changes nothing. In "5--3" the second minus makes the term -3,
                // and the result is 8.
                if (op == u'-') sign = -sign; // a sign after a binary operator
            } else {
                terms.back().op = op;
            }
        } else {
            // The cast is unchecked: every item kind that is not an operator has to derive from
            // TValueStatement.
            terms.push_back({sign * static_cast<const TValueStatement*>(item.get())->Value(), QChar()});
            sign = 1;
        }
        prev = item.get();
    }

    for (size_t i = 0; i + 1 < terms.size();) {
        if (terms[i].op == u'*' || terms[i].op == u'/') {
            terms[i].value = terms[i].op == u'*' ? terms[i].value * terms[i + 1].value
                                                 : terms[i].value / terms[i + 1].value;
            // The merged term takes over the next operator and i stays put, so chains fold from
            // the left: "8/2/2" becomes 4/2 and then 2.
            terms[i].op = terms[i + 1].op;
            terms.erase(terms.begin() + long(i) + 1);
        } else {
            ++i;
        }
    }

    // Only "+" and "-" are left between terms by now. The front exists because the first item,
    // sign or value, has added a term.
    long double result = terms.front().value;
    for (size_t i = 0; i + 1 < terms.size(); ++i)
        result = terms[i].op == u'+' ? result + terms[i + 1].value : result - terms[i + 1].value;
    return result;
}

// ---- TParser

TParser::TParser() : FStatements(std::make_unique<TListStatement>()) {}
TParser::~TParser() = default;

QString TParser::SourceCode() const {
    return FStatements->SourceCode();
}

bool TParser::Parse(const QString& text) {
    // Cleared first, so Value reads 0 after a failed parse and not the previous result.
    FValue = 0;
    if (text.isEmpty()) return false;
    const bool ok = FStatements->Parse(text, 0);
    // The list stops without an error at a character that no kind matches, so leftover text has to
    // be detected by length. "2)" parses one character of two and reports position 1.
    if (!ok || FStatements->ParsedLength() < text.size()) {
        FErrorPos = FStatements->ParsedLength();
        return false;
    }
    FValue = FStatements->Value();
    FErrorPos = 0;
    return true;
}

} // namespace dx
