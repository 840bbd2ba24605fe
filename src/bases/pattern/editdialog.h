#pragma once
// The modal edit dialog of a master table: loads one row by the key in ShareKey (or prepares a
// new one), runs the member's checks in order, saves through the generic routines and hands the
// saved key back in ShareKey. A member states its SQL, captions, defaults, editors, checks, the
// table and its key, and how a new row gets its code.
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patterndataset.h"
#include "platform/middleware/sqlrequest.h"

#include <QDialog>
#include <functional>
#include <memory>

class QKeyEvent;
class QLineEdit;
class QToolButton;

namespace dx::pattern {

class KeyPreview;

// One step of the save's checks. A refusal shows its message and stops; a question asks and
// stops on No. Either way the focus goes to the field concerned.
struct CheckStep {
    enum class Kind { Refuse, Question };
    Kind kind = Kind::Refuse;
    std::function<bool()> applies; // true: refuse, or ask
    QString message;
    QWidget* focus = nullptr;

    static CheckStep Refuse(std::function<bool()> when, QString message, QWidget* focus) {
        return {Kind::Refuse, std::move(when), std::move(message), focus};
    }
    static CheckStep Question(std::function<bool()> when, QString message, QWidget* focus) {
        return {Kind::Question, std::move(when), std::move(message), focus};
    }
};

class TEditDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEditDialog(QWidget* owner);
    ~TEditDialog() override;

    QWidget* ToolBar1;
    QToolButton* btn_post;
    QToolButton* btn_canc;

    PatternDataset& qr_main01() const { return *m_data; }
    bool inserting() const { return m_inserting; }
    // prg_run found no row to edit (another user deleted it); the caller searches again.
    bool rowGone() const { return m_rowGone; }

    // Opens the dialog for mode ("I" a new row, "U" the row of key), loads, prepares and shows it
    // modally. Accepted only after a save; savedKey() then holds the saved key.
    int Run(const QString& mode, const QString& key);
    // The key the dialog was opened with, and the key of the row it saved.
    const QString& openKey() const { return m_key; }
    const QString& savedKey() const { return m_savedKey; }
    // Run with ShareMode and ShareKey; after a save ShareKey holds the saved key.
    int prg_run();

    void LoadRecord();
    void SaveRecord();
    void btn_postClick();
    void btn_cancClick();

protected:
    // Where the member lays out its editors.
    QWidget* body() const { return m_body; }

    // ---- extension points ----
    // The SELECT of the one row by its full key (taken from shareKey with GetToken), all bound.
    virtual mw::SqlRequest LoadSql(const QString& shareKey) const = 0;
    virtual QString InsertCaption() const = 0;
    virtual QString EditCaption() const = 0;
    virtual QString Table() const = 0;
    virtual QString KeyNames() const = 0; // "^"-joined key columns of the update
    // The key handed back in ShareKey after the save (read from the dataset).
    virtual QString SavedKey() const = 0;
    // Fields shown but never written (names joined from other tables).
    virtual QStringList DisplayOnlyFields() const { return {}; }
    // The new row's values.
    virtual void InsertDefaults() {}
    // Editors enabled or not by mode and by LoginDistYn.
    virtual void PrepareEditors() {}
    virtual QWidget* FirstEditor() const { return nullptr; }
    virtual QList<CheckStep> Checks() const { return {}; }
    // Insert only, after the checks; false stops the save (RunStep helps with a question).
    virtual bool DuplicateCheck() { return true; }
    // Before the row is posted; qr_main01().state() tells an insert (allocate the code, set the
    // key and CRE_EMP/MOD_EMP) from an edit.
    virtual void BeforePost() {}
    // Members that close with OK after the write whatever it reported.
    virtual bool ClosesWhateverSaved() const { return false; }
    // Members whose write (with what BeforePost reads or locks) runs in one transaction of its own.
    virtual bool SaveInTransaction() const { return false; }
    // The write of the row: the generic insert or update. A member whose row goes through its own
    // routine replaces it; a failure it reports sets SaveErrYn to "Y".
    virtual void WriteRecord();
    // After a write that succeeded, inside its transaction when there is one: what the member
    // writes beside the row (a failure throws and, in a transaction, takes the row with it).
    virtual void AfterWrite() {}
    // Sees every key of the dialog before Enter (save) and Esc (cancel); true when the member
    // acted on it. Example: F5 runs a copy only while its button is visible.
    virtual bool MemberKeyDown(QKeyEvent* event) {
        Q_UNUSED(event);
        return false;
    }

    // Data-aware editors: the value goes in on load and back into the dataset before the checks.
    // QLineEdit, QPlainTextEdit, QCheckBox ("Y"/"N"), QComboBox (item data, else text),
    // QSpinBox and QDoubleSpinBox. A QLineEdit with an input mask stores its text without the
    // mask's literals ("2024-01-15" under "9999-99-99" as "20240115").
    // No editor damages what it did not change: an editor whose shown value the user left as it
    // was loaded writes nothing back; a QLineEdit of a text column takes the column's declared
    // length as its maximum; a stored code that a non-editable combo does not list (a retired
    // code) is added to it, shown as the code itself, and so survives the save.
    void Bind(QWidget* editor, const QString& field);
    // A number shown with thousands separators and the given decimals ("12,000"), typed with or
    // without them; the editor gets a validator that accepts both.
    void BindNumber(QLineEdit* editor, const QString& field, int decimals);
    // A name field paired with its code field (the name usually display-only).
    void BindLookup(LookupField* editor, const QString& codeField, const QString& nameField);

    bool RunStep(const CheckStep& step);

    void showEvent(QShowEvent* event) override;

private:
    struct Binding {
        QWidget* editor;
        QString field;
        QString codeField;  // lookup fields only
        int decimals = -1;  // grouped numbers only
        QVariant shown;     // the editor's value as loaded
    };
    QVariant EditorValue(const Binding& b) const;
    void EditorsFromData();
    void EditorsToData();
    bool FormKeyDown(QKeyEvent* event);

    std::unique_ptr<PatternDataset> m_data;
    QWidget* m_body;
    QList<Binding> m_bindings;
    KeyPreview* m_keys;
    bool m_inserting = false;
    bool m_rowGone = false;
    QString m_key;
    QString m_savedKey;
};

} // namespace dx::pattern
