#pragma once
#include <QString>
#include <memory>
#include <vector>

// Arithmetic expression evaluator of the calculator: a recursive-descent parser built from one
// class per kind of item. Positions are 0-based character indexes into the text.
namespace dx {

class TStatement {
public:
    TStatement() = default;
    virtual ~TStatement() = default;
    TStatement(const TStatement&) = delete;
    TStatement& operator=(const TStatement&) = delete;

    virtual QString GetSourceCode() const { return FSourceCode; }
    // Skips TAB, LF, CR and space from index; each one counts towards ParsedLength.
    virtual int SkipBlanks(const QString& text, int index);
    // A fresh, unparsed item of the same kind (the list tries one of each kind at every position).
    virtual std::unique_ptr<TStatement> Create() const { return std::make_unique<TStatement>(); }
    // False on a malformed item; no match is success with ParsedLength 0.
    virtual bool Parse(const QString& text, int index);

    QString SourceCode() const { return GetSourceCode(); }
    int ParsedLength() const { return FParsedLength; }

protected:
    void Reset();

    QString FSourceCode;
    int FParsedLength = 0;
};

class TValueStatement : public TStatement {
public:
    virtual long double GetValue() const = 0;
    long double Value() const { return GetValue(); }
};

class TOperatorStatement : public TStatement {
public:
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TOperatorStatement>(); }
    bool Parse(const QString& text, int index) override;
};

class TRealStatement : public TValueStatement {
public:
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TRealStatement>(); }
    bool Parse(const QString& text, int index) override;
    long double GetValue() const override { return FValue; }

private:
    long double FValue = 0;
};

class TListStatement;

class TFenceStatement : public TValueStatement {
public:
    TFenceStatement();
    ~TFenceStatement() override;
    QString GetSourceCode() const override;
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TFenceStatement>(); }
    bool Parse(const QString& text, int index) override;
    long double GetValue() const override;

private:
    std::unique_ptr<TListStatement> FListStatement;
};

class TPiStatement : public TValueStatement {
public:
    QString GetSourceCode() const override { return QStringLiteral("PI"); }
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TPiStatement>(); }
    bool Parse(const QString& text, int index) override;
    long double GetValue() const override;
};

class TFunctionStatement : public TValueStatement {
public:
    explicit TFunctionStatement(const QString& name);
    ~TFunctionStatement() override;
    QString GetSourceCode() const override;
    bool Parse(const QString& text, int index) override;

protected:
    long double Argument() const;

    QString FFunction;
    std::unique_ptr<TListStatement> FListStatement;
};

class TSinStatement : public TFunctionStatement {
public:
    TSinStatement() : TFunctionStatement(QStringLiteral("SIN")) {}
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TSinStatement>(); }
    long double GetValue() const override;
};

class TCosStatement : public TFunctionStatement {
public:
    TCosStatement() : TFunctionStatement(QStringLiteral("COS")) {}
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TCosStatement>(); }
    long double GetValue() const override;
};

class TTanStatement : public TFunctionStatement {
public:
    TTanStatement() : TFunctionStatement(QStringLiteral("TAN")) {}
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TTanStatement>(); }
    long double GetValue() const override;
};

class TListStatement : public TValueStatement {
public:
    QString GetSourceCode() const override;
    std::unique_ptr<TStatement> Create() const override { return std::make_unique<TListStatement>(); }
    bool Parse(const QString& text, int index) override;
    // Evaluates with "*" and "/" binding tighter than "+" and "-".
    long double GetValue() const override;

    // The grammar's sequence rule; takes ownership only when it accepts the item.
    bool AddStatement(std::unique_ptr<TStatement>& statement);
    void ClearStatements() { FList.clear(); }

private:
    std::vector<std::unique_ptr<TStatement>> FList;
};

class TParser {
public:
    TParser();
    ~TParser();

    // True when the whole text is one valid expression; then Value holds its value (which may be
    // infinite or NaN, as for a division by zero) and ErrorPos is 0. Otherwise ErrorPos is the number of
    // characters accepted before the fault; an empty text leaves ErrorPos as it was.
    bool Parse(const QString& text);

    QString SourceCode() const;
    long double Value() const { return FValue; }
    int ErrorPos() const { return FErrorPos; }

private:
    std::unique_ptr<TListStatement> FStatements;
    long double FValue = 0;
    int FErrorPos = 0;
};

} // namespace dx
