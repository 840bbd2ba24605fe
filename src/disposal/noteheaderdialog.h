#pragma once
// The header dialog of the disposal-planned and the wrapped-book documents: a new document of the
// screen's warehouse class (its number and HEADER_ID from the server, in the transaction of the
// insert), or the note of an existing one. An edit writes only the note and the editor, so a
// confirmation or totals written meanwhile stay as they are.
#include "bases/pattern/editdialog.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;

namespace dx::disposal {

// What differs between the two families' dialogs.
struct NoteDialogKind {
    QString kind;       // "FG": the two letters that lead HEADER_ID
    QString table;      // "DX_PYEGI_HDR"
    QString dateColumn; // "MOV_DATE"
    QString numColumn;  // "MOV_NUM"
    QString title;      // the form's caption
    QString insertCaption, editCaption;
    QString dateCaption;       // "이관일자"
    bool loadLiveOnly = false; // the load by key skips cancelled headers
    // The flag a new header starts with, besides COMP_YN and CANCEL_YN.
    QString startColumn; // "SEND_YN"
    QString startValue;  // "N"
};

class TNoteHeaderDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    TNoteHeaderDialog(QWidget* owner, NoteDialogKind kind);

    QLabel* lbl_date;
    QDateEdit* edt_mov_date;
    QToolButton* btn_today;
    pattern::LookupField* edt_pub_name;
    QComboBox* cmb_in_gb;
    QLineEdit* edt_comments;

    const NoteDialogKind& kind() const { return m_kind; }

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return m_kind.insertCaption; }
    QString EditCaption() const override { return m_kind.editCaption; }
    QString Table() const override { return m_kind.table; }
    QString KeyNames() const override;
    QString SavedKey() const override;
    QStringList DisplayOnlyFields() const override;
    void InsertDefaults() override;
    void PrepareEditors() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool SaveInTransaction() const override { return true; }

private:
    NoteDialogKind m_kind;
    bool m_pubGiven = false;
};

} // namespace dx::disposal
