#pragma once
// The book dialog: adds a book for the publisher of ShareKey ("PUB^xxxxxx") or changes one
// ("PUB_CODE^GOOD_CODE"); hands the saved GOOD_CODE back in ShareKey. The order imports open it
// the same way to register a book an order names.
#include "bases/pattern/editdialog.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace dx {

class TPAP0061F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0061F(QWidget* owner);

    mutable QString v_pub_code; // the publisher of ShareKey, taken when the row is loaded

    QLineEdit* edt_good_code;
    QLineEdit* edt_bar_code;
    QLineEdit* edt_convert_code;
    QLineEdit* edt_book_name;
    QLineEdit* edt_author;
    QLineEdit* edt_writer;
    QLineEdit* edt_price;
    QLineEdit* edt_bunch_num;
    QLineEdit* edt_publish_date;
    QLineEdit* edt_change_num;
    QComboBox* cmb_use_yn;
    QCheckBox* chk_tax_yn;
    QComboBox* cmb_good_type;
    QComboBox* cmb_good_status;
    pattern::LookupField* edt_class_name;
    pattern::LookupField* edt_series_name;
    QLineEdit* edt_set_barcode;
    QComboBox* cmb_bill_yn;
    QLineEdit* edt_rele_loc;
    QLineEdit* edt_keep_loc;
    QLineEdit* edt_book_width;
    QLineEdit* edt_book_length;
    QLineEdit* edt_book_height;
    QLineEdit* edt_book_weight;
    QComboBox* cmb_stamp_yn;
    QLineEdit* edt_comments;

    // The editor of a column (for the checks' focus and the tests).
    QWidget* EditorOf(const QString& field) const;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override;
    QString KeyNames() const override;
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return inserting(); }

private:
    void FormCreate();
    void PairLookup(pattern::LookupField* field, const QString& typeCode);
    QHash<QString, QWidget*> m_editors;
};

} // namespace dx
