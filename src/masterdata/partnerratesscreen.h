#pragma once
// The outbound rates of one partner: every book of the publisher in use with the partner's rate
// for it (0 where none is stored), edited in the grid; a bulk change and a copy from another
// partner.
#include "masterdata/gridedit.h"

class QLineEdit;

namespace dx {

class TPAP0180F : public TGridEditScreen {
    Q_OBJECT
public:
    explicit TPAP0180F(QWidget* parent = nullptr);

    pattern::LookupField* edt_cust_name; // the partner (the subject)
    QLineEdit* edt_book_name;            // optional title filter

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
