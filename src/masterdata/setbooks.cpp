/*
 * Two list screens and their dialogs maintain set books and the component books of each set, over
 * query builders and lookup pairings shared in the setbooks namespace. A set is a DX_ETC_MST row
 * of type SET_BOOK whose code is a book code; its components are DX_SET_MST rows. A list passes
 * its key as '^'-joined text to the dialog, whose LoadSql splits it and keeps the parts in
 * members. The lookups, the duplicate check and BeforePost read those members, so LoadSql has to
 * run before them. SavedKey then returns the value that the list's LocateField is matched against.
 */
#include "masterdata/setbooks.h"

#include "core/caretlist.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "masterdata/codelists.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QToolButton>

#include <stdexcept>

namespace dx {

using namespace pattern;

namespace setbooks {

const QString pub = QStringLiteral("PUB_CODE");


// Inner join: a set whose book is missing from DX_GOOD_MST is not listed. USE_YN is not tested, so
// sets out of use are listed too, as the USE_YN column shows.
mw::SqlRequest SetListSql(const QString& pubCode) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.BAR_CODE, B.PRICE"))
        .add(QStringLiteral("  FROM DX_ETC_MST A, DX_GOOD_MST B"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = B.PUB_CODE AND A.ETC_CODE = B.GOOD_CODE"))
        .add(QStringLiteral("   AND A.TYPE_CODE = 'SET_BOOK' AND A.PUB_CODE = :PUB_CODE"));
    sql.bind(pub, pubCode);
    return sql;
}

// Left join, unlike the list's query, so a set can still be loaded when its book row is gone;
// BOOK_NAME is then null.
mw::SqlRequest SetLoadSql(const QString& pubCode, const QString& etcCode) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.BOOK_NAME"))
        .add(QStringLiteral("  FROM DX_ETC_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.ETC_CODE"))
        .add(QStringLiteral(" WHERE A.TYPE_CODE = 'SET_BOOK' AND A.PUB_CODE = :PUB_CODE AND A.ETC_CODE = :ETC_CODE"));
    sql.bind(pub, pubCode).bind(QStringLiteral("ETC_CODE"), etcCode);
    return sql;
}

// Counts sets out of use as well, so a book already registered counts as known even while its row
// is switched off.
mw::SqlRequest SetCountSql(const QString& pubCode, const QString& etcCode) {
    mw::SqlRequest sql(QStringLiteral("SELECT COUNT(*) FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                  " AND TYPE_CODE = 'SET_BOOK' AND ETC_CODE = :ETC_CODE"));
    sql.bind(pub, pubCode).bind(QStringLiteral("ETC_CODE"), etcCode);
    return sql;
}

// B is the set's own book and C the component, both from the same table, hence the SET_ aliases
// and the two prices. Both joins are inner, so both books must exist. A blank set code lists the
// components of all the publisher's sets.
mw::SqlRequest ItemListSql(const QString& pubCode, const QString& setCode) {
    mw::SqlRequest sql;
    // ROW_KEY finds a saved component again by its set and book together.
    sql.add(QStringLiteral("SELECT A.*, A.SET_CODE || '^' || A.GOOD_CODE AS ROW_KEY,"))
        .add(QStringLiteral("       B.BOOK_NAME AS SET_NAME, B.BAR_CODE AS SET_BARCODE, B.PRICE AS SPRICE,"))
        .add(QStringLiteral("       C.BOOK_NAME, C.BAR_CODE, C.PRICE AS GPRICE"))
        .add(QStringLiteral("  FROM DX_SET_MST A, DX_GOOD_MST B, DX_GOOD_MST C"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = B.PUB_CODE AND A.SET_CODE = B.GOOD_CODE"))
        .add(QStringLiteral("   AND A.PUB_CODE = C.PUB_CODE AND A.GOOD_CODE = C.GOOD_CODE"))
        .add(QStringLiteral("   AND A.PUB_CODE = :PUB_CODE"));
    sql.bind(pub, pubCode);
    if (!Trim(setCode).isEmpty()) {
        sql.add(QStringLiteral("   AND A.SET_CODE = :SET_CODE"));
        sql.bind(QStringLiteral("SET_CODE"), setCode);
    }
    return sql;
}

// Left joins keep a component loadable when either book is missing. The aliases SET_NAME and
// BOOK_NAME are the fields TPAP0221F binds its two lookup boxes to.
mw::SqlRequest ItemLoadSql(const QString& pubCode, const QString& setCode, const QString& goodCode) {
    mw::SqlRequest sql;
    sql.add(QStringLiteral("SELECT A.*, B.BOOK_NAME AS SET_NAME, C.BOOK_NAME"))
        .add(QStringLiteral("  FROM DX_SET_MST A"))
        .add(QStringLiteral("  LEFT JOIN DX_GOOD_MST B ON B.PUB_CODE = A.PUB_CODE AND B.GOOD_CODE = A.SET_CODE"))
        .add(QStringLiteral("  LEFT JOIN DX_GOOD_MST C ON C.PUB_CODE = A.PUB_CODE AND C.GOOD_CODE = A.GOOD_CODE"))
        .add(QStringLiteral(" WHERE A.PUB_CODE = :PUB_CODE AND A.SET_CODE = :SET_CODE AND A.GOOD_CODE = :GOOD_CODE"));
    sql.bind(pub, pubCode).bind(QStringLiteral("SET_CODE"), setCode).bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

// Counts by the full key, so the same book may belong to several sets but only once to each.
mw::SqlRequest ItemCountSql(const QString& pubCode, const QString& setCode, const QString& goodCode) {
    mw::SqlRequest sql(QStringLiteral("SELECT COUNT(*) FROM DX_SET_MST WHERE PUB_CODE = :PUB_CODE"
                                  " AND SET_CODE = :SET_CODE AND GOOD_CODE = :GOOD_CODE"));
    sql.bind(pub, pubCode).bind(QStringLiteral("SET_CODE"), setCode).bind(QStringLiteral("GOOD_CODE"), goodCode);
    return sql;
}

FindRequest BookLookup(const QString& grpCode, const QString& pubCode, const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("GOOD_MST_VIEW");
    r.caption = QStringLiteral("도서조회");
    r.sql = QStringLiteral("SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
                           " COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN"
                           "  FROM DX_GOOD_MST_VIEW"
                           " WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
                           "   AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%')");
    r.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // Compared as the titles are: without blanks, in capitals.
    r.paramValues = grpCode + u'^' + pubCode + u'^' + StripUpper(Trim(typed), QStringLiteral(" "));
    r.paramCount = 3;
    return r;
}

// Throws when no publisher is chosen, with the message as UTF-8 text. Set names are matched with
// their inner blanks as typed, unlike book titles, and only sets in use are offered.
FindRequest SetLookup(const QString& pubCode, const QString& typed) {
    if (Trim(pubCode).isEmpty()) throw std::runtime_error(needPublisher.toStdString());
    FindRequest r;
    r.fcId = QStringLiteral("SET_BOOK");
    r.caption = QStringLiteral("세트도서조회");
    r.sql = QStringLiteral("SELECT ETC_CODE, ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                           "   AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y'"
                           "   AND ETC_NAME LIKE concat('%', :ETC_NAME, '%')");
    r.returnFields = QStringLiteral("ETC_CODE^ETC_NAME");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^ETC_NAME");
    r.paramValues = pubCode + u'^' + Trim(typed);
    r.paramCount = 2;
    return r;
}

// Gives a field its book picker and its two resolvers, code to title and title to code. pubCode is
// a callable because fields are paired in constructors, before the publisher is known; it is asked
// again at each use, so whatever it captures must live as long as the field. The resolvers do not
// test USE_YN, so a saved book out of use still resolves though the picker leaves it out.
void PairBook(LookupField* field, std::function<QString()> pubCode) {
    field->setLookup([pubCode](const QString& typed) { return BookLookup(LoginGrpCode, pubCode(), typed); });
    field->setResolvers(
        [pubCode](const QString& code) {
            mw::SqlRequest q(QStringLiteral(
                "SELECT BOOK_NAME FROM DX_GOOD_MST WHERE PUB_CODE = :PUB_CODE AND GOOD_CODE = :GOOD_CODE"));
            q.bind(pub, pubCode()).bind(QStringLiteral("GOOD_CODE"), code);
            return PatternServices().getSqlValue(q);
        },
        [pubCode](const QString& name) {
            mw::SqlRequest q(QStringLiteral(
                "SELECT GOOD_CODE FROM DX_GOOD_MST WHERE BOOK_NAME = :BOOK_NAME AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("BOOK_NAME"), name).bind(pub, pubCode());
            return PatternServices().getSqlValue(q);
        });
}

// Works like PairBook for set books, but here the resolvers test USE_YN too, so a set out of use
// resolves in neither direction.
void PairSet(LookupField* field, std::function<QString()> pubCode) {
    field->setLookup([pubCode](const QString& typed) { return SetLookup(pubCode(), typed); });
    field->setResolvers(
        [pubCode](const QString& code) {
            mw::SqlRequest q(QStringLiteral("SELECT ETC_NAME FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                        " AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y' AND ETC_CODE = :ETC_CODE"));
            q.bind(pub, pubCode()).bind(QStringLiteral("ETC_CODE"), code);
            return PatternServices().getSqlValue(q);
        },
        [pubCode](const QString& name) {
            mw::SqlRequest q(QStringLiteral("SELECT ETC_CODE FROM DX_ETC_MST WHERE PUB_CODE = :PUB_CODE"
                                        " AND TYPE_CODE = 'SET_BOOK' AND USE_YN = 'Y' AND ETC_NAME = :ETC_NAME"));
            q.bind(pub, pubCode()).bind(QStringLiteral("ETC_NAME"), name);
            return PatternServices().getSqlValue(q);
        });
}

} // namespace setbooks

// ---- set-book list -----------------------------------------------------------------------------

TPAP0200F::TPAP0200F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0200F"));
    setWindowTitle(QStringLiteral("세트도서관리"));
    options.hideCriteriaForPublisherUser = true;
    options.searchAtOnceForPublisherUser = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = setbooks::needPublisher;
    options.workingPopup = false;
    options.manualLink = false;
    criteriaLayout()->addStretch();
}

void TPAP0200F::BuildSearch(mw::SqlRequest& sql) {
    sql = setbooks::SetListSql(v_pub_code());
}

QList<ListColumn> TPAP0200F::Columns() const {
    QList<ListColumn> cols = {pattern::MakeListColumn("BAR_CODE", u"바코드", 120, Qt::AlignCenter),
                              pattern::MakeListColumn("ETC_NAME", u"도서명", 280, Qt::AlignLeft | Qt::AlignVCenter),
                              pattern::MakeListColumn("PRICE", u"정가", 80, Qt::AlignRight | Qt::AlignVCenter),
                              pattern::MakeListColumn("USE_YN", u"사용유무", 70, Qt::AlignCenter)};
    // These positions refer to the list above: 2 is PRICE and 3 is USE_YN. A column inserted
    // before them shifts both.
    cols[2].displayFormat = QStringLiteral(",0.;-,0.");
    cols[3].checkBox = true;
    return cols;
}

// The dialog takes the publisher and the set's book; the delete names the list type too.
QStringList TPAP0200F::KeyFields() const {
    // TPAP0201F::LoadSql reads the publisher as token 1 and the book as token 2, so this order
    // must hold and further fields go after them.
    return {QStringLiteral("PUB_CODE"), QStringLiteral("ETC_CODE"), QStringLiteral("TYPE_CODE")};
}
QString TPAP0200F::LocateField() const {
    return QStringLiteral("ETC_CODE");
}
TEditDialog* TPAP0200F::CreateDialog() {
    return new TPAP0201F(this);
}
QString TPAP0200F::InsertKey() const {
    // The publisher has to lead even for a new set: LoadSql stores it from here, and BeforePost
    // writes it into the row. For P01 the key is 'P01^xxx'.
    return v_pub_code() + QStringLiteral("^xxx");
}
// A set's components stay when the set book goes.
QString TPAP0200F::DeleteTable() const {
    return codelists::etcTable;
}

// ---- set-book dialog ---------------------------------------------------------------------------

TPAP0201F::TPAP0201F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0201F"));
    QWidget* b = body();
    edt_book_name = new LookupField(b);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    chk_use_yn = new QCheckBox(QStringLiteral("(Y/N)"), b);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    auto* grid = new QGridLayout(b);
    grid->addWidget(new QLabel(QStringLiteral("도서명"), b), 0, 0);
    grid->addWidget(edt_book_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("사용유무"), b), 1, 0);
    grid->addWidget(chk_use_yn, 1, 1);
    grid->setColumnMinimumWidth(1, 300);
    BindLookup(edt_book_name, QStringLiteral("ETC_CODE"), QStringLiteral("BOOK_NAME"));
    Bind(chk_use_yn, QStringLiteral("USE_YN"));
    // The publisher is read when a lookup runs, not now: v_pub_code is filled later, by LoadSql.
    setbooks::PairBook(edt_book_name, [this] { return v_pub_code; });
    connect(edt_book_name, &LookupField::picked, this, [this] { chk_use_yn->setFocus(); });
}

mw::SqlRequest TPAP0201F::LoadSql(const QString& shareKey) const {
    // LoadSql is const, yet the lookups, DuplicateCheck and BeforePost need the publisher later,
    // so it is stored through the cast.
    const_cast<TPAP0201F*>(this)->v_pub_code = GetToken(shareKey, 1);
    return setbooks::SetLoadSql(GetToken(shareKey, 1), GetToken(shareKey, 2));
}
QString TPAP0201F::InsertCaption() const {
    return QStringLiteral("세트도서 등록");
}
QString TPAP0201F::EditCaption() const {
    return QStringLiteral("세트도서 수정");
}
QString TPAP0201F::Table() const {
    return codelists::etcTable;
}
QString TPAP0201F::KeyNames() const {
    return codelists::etcKeys;
}
QString TPAP0201F::SavedKey() const {
    return qr_main01().value(QStringLiteral("ETC_CODE")).toString();
}
QStringList TPAP0201F::DisplayOnlyFields() const {
    // BOOK_NAME comes from the joined DX_GOOD_MST row, not from DX_ETC_MST; BeforePost stores the
    // title in ETC_NAME instead.
    return {QStringLiteral("BOOK_NAME")};
}
void TPAP0201F::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("USE_YN"), QStringLiteral("Y"));
}
void TPAP0201F::PrepareEditors() {
    // The book code is part of the row's key, so it can be chosen only while inserting.
    edt_book_name->setEnabled(inserting());
}
QWidget* TPAP0201F::FirstEditor() const {
    // On an edit the book box is locked, so the focus goes to the checkbox. The casts give both
    // branches the common type that the conditional needs.
    return inserting() ? static_cast<QWidget*>(edt_book_name) : static_cast<QWidget*>(chk_use_yn);
}
QList<CheckStep> TPAP0201F::Checks() const {
    return {CheckStep::Refuse(
        [this] {
            // Takes the focus off the book box before its text and code are read, so what the
            // field does on losing focus comes first.
            chk_use_yn->setFocus();
            return Trim(edt_book_name->text()).isEmpty() || Trim(edt_book_name->code()).isEmpty();
        },
        setbooks::needBookName, edt_book_name)};
}
bool TPAP0201F::DuplicateCheck() {
    return RunStep(CheckStep::Refuse(
        [this] {
            // The count comes back as text. Anything but '0' refuses the save, an empty answer
            // included.
            return PatternServices().getSqlValue(setbooks::SetCountSql(v_pub_code, edt_book_name->code())) !=
                   u"0";
        },
        setbooks::knownSet, edt_book_name));
}
void TPAP0201F::BeforePost() {
    if (!inserting()) return;
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
    d.setValue(QStringLiteral("TYPE_CODE"), setbooks::setType);
    d.setValue(QStringLiteral("GROUP1"), 0);
    d.setValue(QStringLiteral("SORT1"), 0);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
    // The title is copied when the set is created. The set list, SetLookup and the set resolvers
    // read this copy, so a later change of the book's title does not reach them by itself.
    d.setValue(QStringLiteral("ETC_NAME"), edt_book_name->text());
}

// ---- set-component list ------------------------------------------------------------------------

TPAP0220F::TPAP0220F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PAP0220F"));
    setWindowTitle(QStringLiteral("세트단품관리"));
    options.hideCriteriaForPublisherUser = true;
    options.searchAtOnceForPublisherUser = true;
    options.searchNeedsPublisher = true;
    options.searchNeedsPublisherText = setbooks::needPublisher;
    options.workingPopup = false;
    options.manualLink = false;
    options.deleteKey = true;
    options.escapeKey = true;
    edt_set_name = new LookupField(pnl_view);
    edt_set_name->setObjectName(QStringLiteral("edt_set_name"));
    edt_set_name->setMinimumWidth(260);
    criteriaLayout()->addWidget(new QLabel(QStringLiteral("세트도서명"), pnl_view));
    criteriaLayout()->addWidget(edt_set_name);
    criteriaLayout()->addStretch();
    setbooks::PairSet(edt_set_name, [this] { return v_pub_code(); });
}

QString TPAP0220F::v_set_code() const {
    return edt_set_name->code();
}

void TPAP0220F::BuildSearch(mw::SqlRequest& sql) {
    // The search uses the field's code, not its text, so a typed name that has not been checked is
    // rechecked first; otherwise the code could belong to an earlier choice.
    if (!edt_set_name->validated()) edt_set_name->recheck();
    sql = setbooks::ItemListSql(v_pub_code(), v_set_code());
}

QList<ListColumn> TPAP0220F::Columns() const {
    const auto left = Qt::AlignLeft | Qt::AlignVCenter;
    const auto right = Qt::AlignRight | Qt::AlignVCenter;
    QList<ListColumn> cols = {pattern::MakeListColumn("SET_BARCODE", u"세트바코드", 120, Qt::AlignCenter),
                              pattern::MakeListColumn("SET_NAME", u"세트도서명", 220, left),
                              pattern::MakeListColumn("SPRICE", u"세트정가", 80, right),
                              pattern::MakeListColumn("BAR_CODE", u"바코드", 120, Qt::AlignCenter),
                              pattern::MakeListColumn("BOOK_NAME", u"도서명", 220, left),
                              pattern::MakeListColumn("GPRICE", u"정가", 80, right),
                              pattern::MakeListColumn("SORT", u"조회순서", 70, right)};
    cols[0].footerCount = QStringLiteral("[ ,0 ] 건");
    // Positions 2, 5 and 6 are SPRICE, GPRICE and SORT and must follow any reordering above.
    for (int i : {2, 5, 6})
        cols[i].displayFormat = QStringLiteral(",0.;-,0.");
    return cols;
}

QStringList TPAP0220F::KeyFields() const {
    return {QStringLiteral("PUB_CODE"), QStringLiteral("SET_CODE"), QStringLiteral("GOOD_CODE")};
}
QString TPAP0220F::LocateField() const {
    // A set code or a book code alone can repeat in the list, so rows are found by the combined
    // ROW_KEY, in the form SavedKey builds: '00012^00345'.
    return QStringLiteral("ROW_KEY");
}
TEditDialog* TPAP0220F::CreateDialog() {
    return new TPAP0221F(this);
}
QString TPAP0220F::InsertKey() const {
    // Four tokens, one more than KeyFields names: the chosen set's name comes last so that the
    // dialog can show it without a query. The third token fills GOOD_CODE's place and keeps the
    // name at position 4. Set 00012 named Basics of publisher P01 gives 'P01^00012^99999^Basics'.
    return QStringList{v_pub_code(), v_set_code(), QStringLiteral("99999"), edt_set_name->text()}.join(u'^');
}
QString TPAP0220F::DeleteTable() const {
    return setbooks::setTable;
}
QWidget* TPAP0220F::FirstCriterion() const {
    return edt_set_name->edit();
}

// ---- set-component dialog ----------------------------------------------------------------------

TPAP0221F::TPAP0221F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPAP0221F"));
    QWidget* b = body();
    edt_set_name = new LookupField(b);
    edt_set_name->setObjectName(QStringLiteral("edt_set_name"));
    edt_book_name = new LookupField(b);
    edt_book_name->setObjectName(QStringLiteral("edt_book_name"));
    edt_sort = new QSpinBox(b);
    edt_sort->setObjectName(QStringLiteral("edt_sort"));
    // A QSpinBox stops at 99 by default, so larger sort values would be cut to 99 without this
    // range.
    edt_sort->setRange(0, 99999);
    edt_sort->setAlignment(Qt::AlignRight);
    auto* grid = new QGridLayout(b);
    grid->addWidget(new QLabel(QStringLiteral("세트도서명"), b), 0, 0);
    grid->addWidget(edt_set_name, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("단품도서명"), b), 1, 0);
    grid->addWidget(edt_book_name, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("조회순서"), b), 2, 0);
    grid->addWidget(edt_sort, 2, 1);
    grid->setColumnMinimumWidth(1, 300);
    BindLookup(edt_set_name, QStringLiteral("SET_CODE"), QStringLiteral("SET_NAME"));
    BindLookup(edt_book_name, QStringLiteral("GOOD_CODE"), QStringLiteral("BOOK_NAME"));
    Bind(edt_sort, QStringLiteral("SORT"));
    setbooks::PairSet(edt_set_name, [this] { return v_pub_code; });
    setbooks::PairBook(edt_book_name, [this] { return v_pub_code; });
    connect(edt_set_name, &LookupField::picked, this, [this] { edt_book_name->setFocus(); });
    connect(edt_book_name, &LookupField::picked, this, [this] { edt_sort->setFocus(); });
}

mw::SqlRequest TPAP0221F::LoadSql(const QString& shareKey) const {
    auto* self = const_cast<TPAP0221F*>(this);
    self->v_pub_code = GetToken(shareKey, 1);
    self->v_set_code = GetToken(shareKey, 2);
    self->v_good_code = GetToken(shareKey, 3);
    // Comes from InsertKey; KeyFields names no fourth field, and an edit takes SET_NAME from the
    // query.
    self->v_set_name = GetToken(shareKey, 4);
    return setbooks::ItemLoadSql(v_pub_code, v_set_code, v_good_code);
}
QString TPAP0221F::InsertCaption() const {
    return QStringLiteral("세트단품 등록");
}
QString TPAP0221F::EditCaption() const {
    return QStringLiteral("세트단품 수정");
}
QString TPAP0221F::Table() const {
    return setbooks::setTable;
}
QString TPAP0221F::KeyNames() const {
    return setbooks::setKeys;
}
QString TPAP0221F::SavedKey() const {
    return qr_main01().value(QStringLiteral("SET_CODE")).toString() + u'^' +
           qr_main01().value(QStringLiteral("GOOD_CODE")).toString();
}
QStringList TPAP0221F::DisplayOnlyFields() const {
    return {QStringLiteral("SET_NAME"), QStringLiteral("BOOK_NAME")};
}
void TPAP0221F::InsertDefaults() {
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("USE_YN"), QStringLiteral("Y"));
    // When the list had a set chosen, the new component starts in it. The name is set with the
    // code because a row not yet saved has no joined SET_NAME.
    if (!Trim(v_set_code).isEmpty()) {
        d.setValue(QStringLiteral("SET_CODE"), v_set_code);
        d.setValue(QStringLiteral("SET_NAME"), v_set_name);
    }
}
void TPAP0221F::PrepareEditors() {
    // A set handed over by the list is fixed; the box opens only for an insert without one.
    edt_set_name->setEnabled(inserting() && Trim(v_set_code).isEmpty());
    edt_book_name->setEnabled(inserting());
}
QWidget* TPAP0221F::FirstEditor() const {
    if (!inserting()) return edt_sort;
    // Reads the enabled state, so PrepareEditors has to run before this.
    return edt_set_name->isEnabled() ? static_cast<QWidget*>(edt_set_name) : static_cast<QWidget*>(edt_book_name);
}
QList<CheckStep> TPAP0221F::Checks() const {
    return {CheckStep::Refuse([this] { return Trim(edt_set_name->text()).isEmpty() || Trim(edt_set_name->code()).isEmpty(); },
                              setbooks::needSetName, edt_set_name),
            CheckStep::Refuse([this] { return Trim(edt_book_name->text()).isEmpty() || Trim(edt_book_name->code()).isEmpty(); },
                              setbooks::needBookName, edt_book_name)};
}
bool TPAP0221F::DuplicateCheck() {
    return RunStep(CheckStep::Refuse(
        [this] {
            // Uses the codes in the boxes, not v_set_code and v_good_code, since those hold what
            // the list passed: perhaps no set, and a filler for the book.
            return PatternServices().getSqlValue(
                       setbooks::ItemCountSql(v_pub_code, edt_set_name->code(), edt_book_name->code())) != u"0";
        },
        setbooks::knownItem, edt_book_name));
}
void TPAP0221F::BeforePost() {
    // On an insert the bound boxes supply SET_CODE, GOOD_CODE and SORT, and InsertDefaults has set
    // USE_YN, which leaves the publisher and the employee to add here.
    if (!inserting()) return;
    PatternDataset& d = qr_main01();
    d.setValue(QStringLiteral("PUB_CODE"), v_pub_code);
    d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

DX_REGISTER_SCREEN(TPAP0200F)
DX_REGISTER_SCREEN(TPAP0220F)

} // namespace dx
