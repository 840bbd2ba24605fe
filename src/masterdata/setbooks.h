/*
 * Declares the SQL, lookups and messages that two list screens and their edit dialogs share, then
 * the four classes themselves. One pair works on the sets of a publisher, the other on the entries
 * of a single set. The classes mainly fill in hooks of TListScreen and TEditDialog, so the bases
 * decide when each override runs. The dialogs keep the codes they work on in their v_ members,
 * while the statements receive codes as arguments and do not look at any form.
 */
#pragma once
// Set books: which books of a publisher are sold as sets (TPAP0200F / TPAP0201F, 'SET_BOOK' rows
// of DX_ETC_MST) and the component books of each set (TPAP0220F / TPAP0221F, DX_SET_MST).
#include "bases/pattern/editdialog.h"
#include "bases/pattern/listscreen.h"
#include "core/commontexts.h"

class QCheckBox;
class QSpinBox;

namespace dx {

namespace setbooks {

inline const QString setType = QStringLiteral("SET_BOOK");
inline const QString setTable = QStringLiteral("DX_SET_MST");
// A component row needs all three parts to be told apart: a set holds several books, and a book
// may sit in several sets.
inline const QString setKeys = QStringLiteral("PUB_CODE^SET_CODE^GOOD_CODE");

// The first two are references, so wording changed in commontexts changes here too; the others
// belong to this unit.
inline const QString& needPublisher = commontexts::choosePublisherBang;
inline const QString& needBookName = commontexts::needBookName;
inline const QString needSetName = QStringLiteral(" 세트도서명을 입력하세요.!!");
inline const QString knownSet = QStringLiteral(" 이미 등록된 도서입니다");
inline const QString knownItem = QStringLiteral(" 이미 등록된 자료입니다");

// Every statement takes the publisher first, as set and book codes are looked up within one
// publisher.
mw::SqlRequest SetListSql(const QString& pubCode);
mw::SqlRequest SetLoadSql(const QString& pubCode, const QString& etcCode);
mw::SqlRequest SetCountSql(const QString& pubCode, const QString& etcCode);
mw::SqlRequest ItemListSql(const QString& pubCode, const QString& setCode);
mw::SqlRequest ItemLoadSql(const QString& pubCode, const QString& setCode, const QString& goodCode);
mw::SqlRequest ItemCountSql(const QString& pubCode, const QString& setCode, const QString& goodCode);

// The publisher's books in use from the book view, by title (blanks and letter case not counted).
pattern::FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed);
// The publisher's sets in use, by name.
pattern::FindRequest SetLookup(const QString& pubCode, const QString& typed);
// Pairs a book field or a set field with its code within the publisher.
void PairBook(pattern::LookupField* field, std::function<QString()> pubCode);
// The publisher comes as a function so that it can be asked for at each lookup; a plain string
// would freeze the publisher that was current when the field was paired.
void PairSet(pattern::LookupField* field, std::function<QString()> pubCode);

} // namespace setbooks

class TPAP0200F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0200F(QWidget* parent = nullptr);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString InsertKey() const override;
    QString DeleteTable() const override;
};

class TPAP0201F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0201F(QWidget* owner);

    // LoadSql is const and this member is not mutable, so loading a row cannot fill it, unlike the
    // member of that name in TPAP0061F.
    QString v_pub_code;
    pattern::LookupField* edt_book_name;
    QCheckBox* chk_use_yn;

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
};

class TPAP0220F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPAP0220F(QWidget* parent = nullptr);

    pattern::LookupField* edt_set_name;
    // Read through a call here, whereas TPAP0221F holds a stored value under the same name.
    QString v_set_code() const;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    QString LocateField() const override;
    pattern::TEditDialog* CreateDialog() override;
    QString InsertKey() const override;
    QString DeleteTable() const override;
    QWidget* FirstCriterion() const override;
};

class TPAP0221F : public pattern::TEditDialog {
    Q_OBJECT
public:
    explicit TPAP0221F(QWidget* owner);

    QString v_pub_code;
    QString v_set_code;
    QString v_good_code;
    QString v_set_name;
    // Pointers without initialisers: none may be used before the constructor has set them.
    pattern::LookupField* edt_set_name;
    pattern::LookupField* edt_book_name;
    QSpinBox* edt_sort;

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
};

} // namespace dx
