#pragma once
// The outbound rates of one book: every active partner of the publisher with its rate for the
// book (0 where none is stored), edited in the grid; a bulk change and a copy from another book.
#include "masterdata/gridedit.h"

class QLineEdit;

namespace dx {

class TPAP0190F : public TGridEditScreen {
    Q_OBJECT
public:
    explicit TPAP0190F(QWidget* parent = nullptr);

    pattern::LookupField* edt_book_name; // the book (the subject)
    QLineEdit* edt_cust_name;            // optional partner-name filter

protected:
    QList<pattern::ListColumn> Columns() const override;
    QString EditedField() const override { return QStringLiteral("OUT_RATE"); }
    QString OldField() const override { return QStringLiteral("OLD_RATE"); }
    mw::SqlRequest RowWrite(const QVariant& value) const override;
    mw::SqlRequest SearchFor(const QString& pubCode, const QString& subject) const override;
    QString CurrentSubject() override;
    QString SubjectMissingText() const override;
    QWidget* SubjectField() const override;
    Bulk BulkTexts() const override;
    std::optional<Copy> CopyTexts() const override;
};

} // namespace dx
