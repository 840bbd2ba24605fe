#pragma once
// The books list: the books of the user's business group by publisher, title and barcode, with
// the book dialog for adding and changing and a delete that keeps an archive copy.
#include "bases/pattern/listscreen.h"

class QLineEdit;

namespace dx {

class TPAP0060F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0060F(QWidget* parent = nullptr);

    QLineEdit* edt_book_name;
    QLineEdit* edt_bar_code;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString DeleteTable() const override;
    QList<pattern::DeleteGuard> DeleteGuards() const override;
    void ArchiveCopy() override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
};

} // namespace dx
