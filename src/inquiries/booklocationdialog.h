#pragma once
// "도서위치관리": the twelve racks of one book (ShareKey "PUB_CODE^GOOD_CODE"), typed in upper case
// and saved through the generic update; after a save ShareKey holds the rack list.
#include "bases/pattern/editdialog.h"

#include <QList>

class QLineEdit;

namespace dx {

class TPCP0021F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPCP0021F(QWidget* owner = nullptr);

    QLineEdit* edt_book_name;
    QLineEdit* edt_rele_loc;
    QLineEdit* edt_keep_loc;
    QLineEdit* edt_keep_loc1;
    QLineEdit* edt_keep_loc2;
    QLineEdit* edt_keep_loc3;
    QLineEdit* edt_keep_loc4;
    QLineEdit* edt_keep_loc5;
    QLineEdit* edt_bkeep_loc1;
    QLineEdit* edt_bkeep_loc2;
    QLineEdit* edt_bkeep_loc3;
    QLineEdit* edt_bkeep_loc4;
    QLineEdit* edt_bkeep_loc5;

    // The rack editors in the order of the rack list.
    QList<QLineEdit*> RackEdits() const;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_GOOD_MST"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE^GOOD_CODE"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override { return {QStringLiteral("BOOK_NAME")}; }
    QWidget* FirstEditor() const override;
};

} // namespace dx
