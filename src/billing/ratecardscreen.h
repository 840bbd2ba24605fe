/*
 * Declares a list screen and two edit dialogs that plug into shared bases: the bases call the
 * overrides, and the overrides supply SQL, keys, checks and defaults. The list hands its dialog
 * over through CreateDialog. Each dialog names its own table and key column, so the two edit
 * unrelated rows even though they share a base.
 */
#pragma once
// The rate cards of the business group (the list and its dialog) and the group's parcel rates.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

#include <QHash>
#include <QLineEdit>

// Pointers are all this header needs of these types, so code that calls their members must include
// the Qt headers itself.
class QCheckBox;
class QComboBox;
class QPlainTextEdit;

namespace dx {

class TPDP0010F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPDP0010F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name;
    QCheckBox* chk_use_yn;
    QToolButton* btn_preview;
    QToolButton* btn_delivery;
    QToolButton* btn_send;
    QToolButton* btn_show;

    void btn_previewClick();
    // Print replaces a virtual of the base; the other four click handlers are plain members that
    // the base cannot reach by virtual dispatch.
    void btn_printClick() override;
    void btn_deliveryClick();
    void btn_sendClick();
    void btn_showClick();

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QStringList Bands() const override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    bool CanInsert() override { return true; }
    QString InsertKey() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    void PrintOrPreview(bool preview);
};

class TPDP0011F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPDP0011F(QWidget* owner);

    pattern::LookupField* edt_Pub_name;
    QLineEdit* edt_bill_yymm;
    QLineEdit* edt_bill_fymd;
    QLineEdit* edt_bill_eymd;
    QLineEdit* edt_bill_guljae;
    QComboBox* cmb_bill_up;
    QComboBox* cmb_bill_gubun;
    QLineEdit* edt_bill_deposit;
    QLineEdit* edt_bill_deposit_date;
    QLineEdit* edt_bill_etc_wol;
    QPlainTextEdit* edt_comments;
    // Gives null for a field that has no entry in m_amounts, because QHash::value falls back to a
    // default value; a caller must test the pointer. The lookup adds no entry.
    QLineEdit* editorOf(const QString& field) const { return m_amounts.value(field); }

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_BILL_MST"); }
    QString KeyNames() const override { return QStringLiteral("PUB_CODE"); }
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override { return {QStringLiteral("PUB_NAME")}; }
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    bool DuplicateCheck() override;
    void BeforePost() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    // Editors by field name. The hash holds plain pointers and does not own the widgets, so
    // clearing it deletes none of them.
    QHash<QString, QLineEdit*> m_amounts;
};

class TPDP0012F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPDP0012F(QWidget* owner);

    QLineEdit* edt_box1;
    QLineEdit* edt_box2;
    QLineEdit* edt_box3;
    QLineEdit* edt_box4;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override;
    QString EditCaption() const override;
    QString Table() const override { return QStringLiteral("DX_BILL_DELIVERY"); }
    // Keyed by GRP_CODE alone, unlike TPDP0011F with its PUB_CODE, so a key of one dialog does not
    // identify a row of the other.
    QString KeyNames() const override { return QStringLiteral("GRP_CODE"); }
    QString SavedKey() const override;
    void InsertDefaults() override;
    QWidget* FirstEditor() const override { return edt_box1; }
    void BeforePost() override;
};

} // namespace dx
