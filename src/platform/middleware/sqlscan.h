#pragma once
// The one lexer of the SQL text the program sends: it splits a statement into the pieces that
// the :NAME translation and the checks of the lookup filters look at, and passes over everything
// the server reads as data or as nothing (literals, quoted identifiers, comments).
#include <QString>
#include <vector>

namespace dx::mw {

enum class SqlTokenKind {
    Opaque, // a string literal ('..', E'..', $tag$..$tag$), a quoted identifier or a comment
    Cast,   // "::"
    Param,  // :NAME
    Word,   // an identifier or key word, unquoted
    Other,  // any other single character (blanks, operators, parentheses, commas)
};

struct SqlToken {
    SqlTokenKind kind;
    qsizetype begin; // index of the first character in the text
    qsizetype end;   // index just past the last one
    QString name;    // Param: the name without the colon; Word: the word; both upper-cased
};

// The pieces of sql in order; together they cover the text exactly. A literal or comment left
// open runs to the end of the text.
std::vector<SqlToken> ScanSql(const QString& sql);

} // namespace dx::mw
