/*
 * Separates what the code lists share from what sets them apart. The free functions in codelists
 * build the SQL from a publisher, a type code and, where needed, a code. The two base classes call
 * them with values from a Member, and the macro at the end declares a thin screen and dialog class
 * for each list. Screen and dialog must name the same type code, or the dialog would load and save
 * rows of another list.
 */
#pragma once
// The per-publisher code lists on DX_ETC_MST (book classes, series, new-book classes, partner
// groups): one list screen and one dialog each, differing only in the member's values. A new code
// is the list's highest code plus one, allocated by the server under a lock in the transaction that
// inserts it.
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"

class QCheckBox;
class QLineEdit;

namespace dx {

namespace codelists {

inline const QString etcTable = QStringLiteral("DX_ETC_MST");
// The columns that identify a row, as a caret list. The type code is needed because all the lists
// share the table and codes may repeat between them.
inline const QString etcKeys = QStringLiteral("PUB_CODE^TYPE_CODE^ETC_CODE");

// Everything that differs between two lists; code that needs to behave differently for one list
// reads it from here.
struct Member {
    QString listClass;
    QString listCaption;
    QString dialogClass;
    QString dialogCaption;
    QString typeCode;
    // Length of a code, passed to the server when a new one is requested.
    int width = 4;
    QString nameCaption;
    QString insertCaption;
    QString editCaption;
    QString emptyName;
    // Codes still named elsewhere cannot be deleted; no guard table: the delete button is hidden.
    QString guardTable;
    // The column of guardTable that holds this list's codes; read only when guardTable is not
    // empty.
    QString guardColumn;
    QString guardMessage;
};
const QList<Member>& Members();
// Throws std::invalid_argument for an unknown type code.
const Member& MemberOf(const QString& typeCode);

// Publisher comes before type code throughout these functions. Both are QString, so swapping them
// compiles and simply finds no matching rows.
mw::SqlRequest SearchSql(const QString& pubCode, const QString& typeCode);
mw::SqlRequest LoadSql(const QString& pubCode, const QString& typeCode, const QString& etcCode);
// The next code; NULL (an empty value) once the list's codes are used up.
mw::SqlRequest NewCodeSql(const QString& pubCode, const QString& typeCode, int width);
QList<pattern::DeleteGuard> DeleteGuards(const Member& member, const QString& pubCode, const QString& etcCode);

inline const QString codesUsedUp = QStringLiteral(" 더 이상 부여할 코드가 없습니다. 코드를 정리한 후 등록하세요.!!");

} // namespace codelists

class TCodeListScreen : public pattern::TListScreen {
    Q_OBJECT
public:
    TCodeListScreen(QWidget* parent, const codelists::Member& member);
    const codelists::Member& member() const { return m_member; }

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    QString InsertKey() const override;
    QString DeleteTable() const override;
    QList<pattern::DeleteGuard> DeleteGuards() const override;

private:
    // Held by reference: the Member must outlive the screen, as the static entries of Members()
    // do.
    const codelists::Member& m_member;
};

class TCodeListDialog : public pattern::TEditDialog {
    Q_OBJECT
public:
    TCodeListDialog(QWidget* owner, const codelists::Member& member);

    // Set by LoadSql from the first token of the key and used by BeforePost, so loading has to
    // come before saving.
    QString v_pub_code;
    QLineEdit* edt_etc_code;
    QLineEdit* edt_etc_name;
    QCheckBox* chk_use_yn;

protected:
    mw::SqlRequest LoadSql(const QString& shareKey) const override;
    QString InsertCaption() const override { return m_member.insertCaption; }
    QString EditCaption() const override { return m_member.editCaption; }
    QString Table() const override { return codelists::etcTable; }
    QString KeyNames() const override { return codelists::etcKeys; }
    QString SavedKey() const override;
    void InsertDefaults() override;
    QWidget* FirstEditor() const override;
    QList<pattern::CheckStep> Checks() const override;
    void BeforePost() override;
    bool ClosesWhateverSaved() const override { return true; }
    // Only an insert allocates a code, so only an insert asks for the transaction.
    bool SaveInTransaction() const override { return inserting(); }

private:
    const codelists::Member& m_member;
};

// The classes carry no Q_OBJECT, so Qt's run-time class name for them is that of the base. The
// object names are therefore taken from listClass and dialogClass in Member.
#define DX_CODE_LIST_PAIR(List, Dialog)                                                                       \
    class List : public TCodeListScreen {                                                                    \
    public:                                                                                                  \
        explicit List(QWidget* parent = nullptr);                                                            \
                                                                                                             \
    protected:                                                                                               \
        pattern::TEditDialog* CreateDialog() override;                                                       \
    };                                                                                                       \
    class Dialog : public TCodeListDialog {                                                                  \
    public:                                                                                                  \
        explicit Dialog(QWidget* owner);                                                                     \
    };

// Each pair here needs its DX_CODE_LIST_DEFINE line in the source file.
DX_CODE_LIST_PAIR(TPAP0090F, TPAP0091F)
DX_CODE_LIST_PAIR(TPAP0120F, TPAP0121F)
DX_CODE_LIST_PAIR(TPAP0160F, TPAP0161F)
DX_CODE_LIST_PAIR(TPAP0210F, TPAP0211F)

#undef DX_CODE_LIST_PAIR

} // namespace dx
