/*
 * Runs the rate-card list and the dialogs that edit a card and the group's parcel rates. The
 * list's buttons print or preview the current card or open a dialog; the selection travels in the
 * shared ShareKey and ShareMode, which a handler must set before prg_run(). Both edit dialogs bind
 * their editors to fields of qr_main01(), load the row by that key and stamp the user in
 * BeforePost(). A card is keyed by PUB_CODE alone and a parcel-rate row by GRP_CODE.
 */
#include "billing/ratecardscreen.h"

#include "billing/billingtexts.h"
#include "billing/billprint.h"
#include "billing/contractimages.h"
#include "billing/ratecards.h"
#include "core/caretlist.h"
#include "core/commontexts.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/registry.h"
#include "core/session.h"
#include "dialogs/labelprinter.h"
#include "platform/grid/gridview.h"
#include "platform/report/printers.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QToolButton>
#include <utility>

namespace dx {

using namespace pattern;
namespace bt = billing::texts;

namespace {

// Puts a new button directly in front of an existing one. The bar's layout must be a QBoxLayout,
// since the cast is not checked at run time. If the given button is not in the layout, indexOf()
// returns -1 and insertWidget() then appends at the end. Without a focus policy a click leaves the
// focus where it was.
QToolButton* addButton(QWidget* bar, QToolButton* before, const char* name, const char16_t* caption) {
    auto* b = new QToolButton(bar);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(QString::fromUtf16(caption));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setFocusPolicy(Qt::NoFocus);
    static_cast<QBoxLayout*>(bar->layout())->insertWidget(bar->layout()->indexOf(before), b);
    return b;
}

// A display format also switches the column to right alignment, so pass one for amounts and leave
// it out for text.
ListColumn column(const char* field, const QString& caption, int width, const QString& format = QString()) {
    ListColumn c;
    c.fieldName = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    c.displayFormat = format;
    if (!format.isEmpty()) c.alignment = Qt::AlignRight | Qt::AlignVCenter;
    return c;
}

// Finds publishers still in use whose name contains the typed text. LikeEscape() treats the typed
// part alone; the wildcards around it are added by concat() in the SQL and so stay wildcards. The
// values in paramValues follow the order of paramNames, and paramCount must equal their number.
FindRequest PublisherLookup(const QString& typed) {
    FindRequest r;
    r.fcId = QStringLiteral("PUB_CODE");
    r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                           " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'"
                           " ORDER BY PUB_NAME");
    r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
    r.caption = QString::fromUtf16(bt::publisherLookupCaption);
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
    r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
    r.paramCount = 2;
    return r;
}

// With an input mask QLineEdit::text() keeps the separators, so an empty "9999-99" editor returns
// "-" and not an empty text. Test the bound dataset field for emptiness, as Checks() does, not the
// editor.
QLineEdit* maskedEdit(QWidget* parent, const char* name, const QString& mask) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setInputMask(mask);
    return e;
}

} // namespace

// ---- the list ----------------------------------------------------------------------------------

TPDP0010F::TPDP0010F(QWidget* parent) : TListScreen(parent) {
    setObjectName(QStringLiteral("PDP0010F"));
    setWindowTitle(QString::fromUtf16(bt::rateListCaption));
    options.publisherCriterion = false;
    options.escapeKey = true;
    // Rate cards are not deleted.
    for (QToolButton* b : {btn_del, btn_post, btn_cancel, btn_all})
        b->hide();
    // The card's print-out needs no right of its own.
    btn_print->show();
    SetTag(btn_print, 0);
    btn_preview = addButton(ToolBar1, btn_print, "btn_preview", u"화면");
    // After "엑셀": 화면, 인쇄, 엑셀 in the toolbar's order.
    static_cast<QBoxLayout*>(ToolBar1->layout())->removeWidget(btn_excel);
    // The position is looked up after btn_excel has been taken out, because its removal can shift
    // the other buttons.
    static_cast<QBoxLayout*>(ToolBar1->layout())->insertWidget(ToolBar1->layout()->indexOf(btn_print) + 1, btn_excel);
    // The three calls all insert in front of btn_close, so the buttons end up in the order of the
    // calls: delivery, send, show.
    btn_delivery = addButton(ToolBar1, btn_close, "btn_delivery", bt::btnDelivery);
    SetTag(btn_delivery, 5);
    btn_send = addButton(ToolBar1, btn_close, "btn_send", bt::btnSend);
    btn_show = addButton(ToolBar1, btn_close, "btn_show", bt::btnShow);
    connect(btn_preview, &QToolButton::clicked, this, [this] { Guarded([this] { btn_previewClick(); }); });
    connect(btn_delivery, &QToolButton::clicked, this, [this] { Guarded([this] { btn_deliveryClick(); }); });
    connect(btn_send, &QToolButton::clicked, this, [this] { Guarded([this] { btn_sendClick(); }); });
    connect(btn_show, &QToolButton::clicked, this, [this] { Guarded([this] { btn_showClick(); }); });

    edt_cust_name = new QLineEdit(pnl_view);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    chk_use_yn = new QCheckBox(QString::fromUtf16(bt::includeRetired), pnl_view);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    QBoxLayout* c = criteriaLayout();
    c->addWidget(new QLabel(QString::fromUtf16(bt::publisherName), pnl_view));
    c->addWidget(edt_cust_name);
    c->addWidget(chk_use_yn);
    c->addStretch();
}

void TPDP0010F::BuildSearch(mw::SqlRequest& sql) {
    sql = billing::RateCardListSql(LoginGrpCode, edt_cust_name->text(), chk_use_yn->isChecked());
}

namespace {

// The list's bands, left to right; the first and the last have no caption.
enum RateListBand { bandCard, bandStorage, bandHandling, bandReturns, bandOther, bandContract };

} // namespace

// A caption's position is its RateListBand value, so this list and the enum must change together.
QStringList TPDP0010F::Bands() const {
    return {QString(), QStringLiteral("보관수수료 "), QStringLiteral("관리대행료"), QStringLiteral("반품관리수수료"),
            QStringLiteral("기타소요비"), QString()};
}

QList<ListColumn> TPDP0010F::Columns() const {
    const QString amount = QStringLiteral(",0.;-,0.");
    QList<ListColumn> cols;
    // Appends a column and returns a reference to it for further settings, such as the footer
    // below. Use the reference at once: the next append may move the list's storage and leave it
    // dangling.
    const auto add = [&cols](RateListBand band, const char* field, const char16_t* caption, int width,
                             const QString& format = QString()) -> ListColumn& {
        cols << column(field, QString::fromUtf16(caption), width, format);
        cols.last().band = band;
        return cols.last();
    };
    add(bandCard, "PUB_NAME", u"출판사명", 140).footerCount = QStringLiteral("[ ,0 ]건");
    add(bandCard, "BILL_YYMM", u"적용년월", 70);
    add(bandCard, "CONT_DATE", u"계약일자", 170);
    add(bandCard, "GUBUN_NAME", u"청구유형", 70);
    add(bandCard, "UP_NAME", u"재고할증", 60);
    // These rows become columns in the order given, within their band. They share the whole-number
    // format except BILL_KP_OVER, which is picked out through QByteArray because that compares the
    // text; two plain char pointers would compare addresses.
    const struct {
        RateListBand band;
        const char* field;
        const char16_t* caption;
    } amounts[] = {
        {bandStorage, "BILL_KP_QTY", u"기본부수"},
        {bandStorage, "BILL_KP_AMT", u"기본금액"},
        {bandStorage, "BILL_KP_OVER", u"추가권당금액"},
        {bandHandling, "BILL_MT_QTY", u"기본부수"},
        {bandHandling, "BILL_MT_AMT", u"기본금액"},
        {bandHandling, "BILL_MT_OVER", u"추가권당금액"},
        {bandHandling, "BILL_MT_JIK", u"직송권당금액"},
        {bandHandling, "BILL_MT_JONG", u"출고종당금액"},
        {bandHandling, "BILL_MT_SUGEO", u"본사수거권당금액"},
        {bandReturns, "BILL_BP_QTY", u"반품권당금액"},
        {bandReturns, "BILL_BP_JONG", u"반품종당금액"},
        {bandReturns, "BILL_BP_JIKJUB", u"시내권당금액"},
        {bandReturns, "BILL_BP_JIBANG", u"지방덩이당금액"},
        {bandReturns, "BILL_BP_JAESENG", u"재생부수당금액"},
        {bandReturns, "BILL_BP_JUNGBAN", u"정반부수당금액"},
        {bandReturns, "BILL_RAPPING", u"랩핑부수당금액"},
        // The fourth box size is not listed.
        {bandOther, "BILL_ET_MYUNG", u"명세서장당금액"},
        {bandOther, "BILL_ET_DAEMJI", u"댐지덩이당금액"},
        {bandOther, "BILL_ET_BOX1", u"(대)박스덩이당금액"},
        {bandOther, "BILL_ET_BOX2", u"(중)박스덩이당금액"},
        {bandOther, "BILL_ET_BOX3", u"(소)박스덩이당금액"},
        {bandOther, "BILL_ET_LABEL", u"라벨장당"},
        {bandOther, "BILL_ET_PAEGI", u"폐기권당"},
        {bandOther, "BILL_ET_END_CHULGO", u"종료권당"},
        {bandOther, "BILL_ET_LUMARIS", u"루마권당"},
        {bandOther, "BILL_PROGRAM", u"프로그램비"},
    };
    // The storage rate beyond the base copies may carry two decimals.
    for (const auto& a : amounts)
        add(a.band, a.field, a.caption, 90,
            QByteArray(a.field) == "BILL_KP_OVER" ? QStringLiteral(",0.##;-,0.##") : amount);
    add(bandContract, "BILL_ETC_WOL", u"별도월청구", 90, amount);
    add(bandContract, "BILL_DEPOSIT", u"보증금", 100, amount);
    add(bandContract, "BILL_DEPOSIT_DATE", u"보증금입금일자", 100);
    add(bandContract, "BILL_GULJAE", u"결재일", 50);
    add(bandContract, "USER_NAME", u"처리사원", 80);
    add(bandContract, "MOD_DATE", u"처리일자", 130);
    return cols;
}

// The publisher's code is enough as a key, since DuplicateCheck() looks for an existing card of
// the same publisher.
QStringList TPDP0010F::KeyFields() const {
    return {QStringLiteral("PUB_CODE")};
}

QString TPDP0010F::LocateField() const {
    return QStringLiteral("PUB_CODE");
}

TEditDialog* TPDP0010F::CreateDialog() {
    return new TPDP0011F(this);
}

QString TPDP0010F::InsertKey() const {
    return QStringLiteral("xxxxx");
}

QWidget* TPDP0010F::FirstCriterion() const {
    return edt_cust_name;
}

void TPDP0010F::FormShowMember() {
    // Repeats the constructor's hide at show time, so the button is hidden here whatever happened
    // to it in between.
    btn_del->hide();
    // The class names show whole: each column as wide as the longest name of its codes.
    Guarded([this] {
        for (const auto& [field, type] : {std::pair{"GUBUN_NAME", "BILL_GUBUN"}, std::pair{"UP_NAME", "BILL_UP"}}) {
            const int index = gridView()->columnIndex(QString::fromLatin1(field));
            if (index < 0) continue;
            // This is a copy of the column, so the new width text has no effect until setColumn()
            // writes it back.
            grid::GridColumn c = gridView()->column(index);
            c.widest = PatternServices().getSqlValue(billing::LongestCodeNameSql(QString::fromLatin1(type)));
            gridView()->setColumn(index, c);
        }
    });
}

void TPDP0010F::UpdateButtonsMember() {
    // Browsing offers the print-out and the contract's two dialogs, except on an empty result.
    const bool rows = browsing() && !(qr_main01().isOpen() && qr_main01().recordCount() == 0);
    // A result set that is open with 0 rows disables these four, and so does leaving browse mode.
    // A dataset that is not open yet leaves them enabled, which is why their handlers still test
    // HasCurrentKey().
    for (QToolButton* b : {btn_preview, btn_print, btn_send, btn_show})
        b->setEnabled(rows);
    // The parcel rates belong to the group and not to a row, so this button works on an empty list
    // too.
    btn_delivery->setEnabled(true);
}

bool TPDP0010F::MemberKeyDown(QKeyEvent* event) {
    // F8 and F9 print nothing here.
    return event->key() == Qt::Key_F8 || event->key() == Qt::Key_F9;
}

// Takes the current card through one path for paper and screen: pick a printer, store the
// publisher in ShareKey, prepare the data, build the report, then show or print it. The printer is
// asked for in both cases, and a negative index ends the call before any data is prepared. The
// report belongs to this function and is destroyed when it returns.
void TPDP0010F::PrintOrPreview(bool preview) {
    if (!HasCurrentKey()) return;
    const int printer = prnt_dg(this);
    if (printer < 0) return;
    ShareKey = qr_main01().value(QStringLiteral("PUB_CODE")).toString();
    const std::unique_ptr<Report> report = TPDR0010F(billing::PrepareRateCardPrint(ShareKey));
    if (preview) {
        previewReport(*report, this, QString::fromUtf16(bt::rateListCaption));
        return;
    }
    QPrinter device;
    // If the chosen printer cannot be selected, the call ends here and nothing is sent to a
    // device.
    if (!selectPrinterByIndex(device, printer)) return;
    printReport(*report, device);
}

void TPDP0010F::btn_previewClick() {
    PrintOrPreview(true);
}

void TPDP0010F::btn_printClick() {
    PrintOrPreview(false);
}

// Needs no current row. The dialog's constructor does not read ShareMode or ShareKey, so setting
// them after it is built is early enough, but they must be in place before prg_run().
void TPDP0010F::btn_deliveryClick() {
    TPDP0012F dialog(this);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
    // The group's one row is changed when it exists, added otherwise.
    ShareMode = PatternServices().getSqlValue(billing::ParcelRatesExistSql(LoginGrpCode)).isEmpty() ? QStringLiteral("I")
                                                                                                     : QStringLiteral("U");
    // For this dialog the key is the group's code, which its LoadSql() passes to the parcel-rate
    // query, and not a publisher's.
    ShareKey = LoginGrpCode;
    dialog.prg_run();
}

void TPDP0010F::btn_sendClick() {
    if (!HasCurrentKey()) return;
    // The publisher's name travels in ShareMode for this dialog.
    ShareKey = qr_main01().value(QStringLiteral("PUB_CODE")).toString();
    // ShareMode now holds a name instead of "I" or "U", so code that opens an edit dialog
    // afterwards must set the mode itself, as btn_deliveryClick() does.
    ShareMode = qr_main01().value(QStringLiteral("PUB_NAME")).toString();
    TPDP0015F dialog(this);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&dialog);
    dialog.prg_run();
}

void TPDP0010F::btn_showClick() {
    if (!HasCurrentKey()) return;
    // The pages are read before the viewer is built, so a publisher without a contract gets a
    // message and no window.
    const billing::ContractPages pages =
        billing::LoadContractPages(qr_main01().value(QStringLiteral("PUB_CODE")).toString());
    // Without a first page there is no contract to show, whatever the later pages hold.
    if (pages.pages[0].trimmed().isEmpty()) {
        PatternServices().inform(QString::fromUtf16(bt::noContract));
        return;
    }
    // The viewer is declared after the pages and so is destroyed before them, which keeps the data
    // alive for as long as the window exists.
    TPDP0014F viewer(this, pages);
    if (PatternServices().setDefaultStyle) PatternServices().setDefaultStyle(&viewer);
    viewer.prg_run();
}

// ---- the card's dialog -------------------------------------------------------------------------

TPDP0011F::TPDP0011F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPDP0011F"));
    auto* grid = new QGridLayout(body());
    int row = 0;
    // Places a label at the given column and its editor to the right. The row is captured by
    // reference, so a later ++row moves the next calls down; columns 0 and 2 give two fields to a
    // line.
    auto put = [&](const QString& caption, QWidget* editor, int col = 0) {
        grid->addWidget(new QLabel(caption, body()), row, col);
        grid->addWidget(editor, row, col + 1);
    };
    edt_Pub_name = new LookupField(body());
    edt_Pub_name->setObjectName(QStringLiteral("edt_Pub_name"));
    edt_Pub_name->setLookup([](const QString& typed) { return PublisherLookup(typed); });
    edt_Pub_name->setResolvers(
        [](const QString& code) { return Trim(PatternServices().getSqlValue(billing::PublisherNameSql(LoginGrpCode, code))); },
        [](const QString& name) { return PatternServices().getSqlValue(billing::PublisherCodeSql(LoginGrpCode, name)); });
    connect(edt_Pub_name, &LookupField::picked, this, [this] { focusNextChild(); });
    put(QStringLiteral("출판사"), edt_Pub_name);
    edt_bill_yymm = maskedEdit(body(), "edt_bill_yymm", QStringLiteral("9999-99"));
    put(QStringLiteral("적용년월"), edt_bill_yymm, 2);
    ++row;
    edt_bill_fymd = maskedEdit(body(), "edt_bill_fymd", QStringLiteral("9999-99-99"));
    edt_bill_eymd = maskedEdit(body(), "edt_bill_eymd", QStringLiteral("9999-99-99"));
    put(QStringLiteral("계약일자"), edt_bill_fymd);
    put(QStringLiteral("~"), edt_bill_eymd, 2);
    ++row;
    edt_bill_guljae = new QLineEdit(body());
    edt_bill_guljae->setObjectName(QStringLiteral("edt_bill_guljae"));
    put(QStringLiteral("결재일"), edt_bill_guljae);
    cmb_bill_up = new QComboBox(body());
    cmb_bill_up->setObjectName(QStringLiteral("cmb_bill_up"));
    put(QStringLiteral("재고할증"), cmb_bill_up, 2);
    ++row;
    cmb_bill_gubun = new QComboBox(body());
    cmb_bill_gubun->setObjectName(QStringLiteral("cmb_bill_gubun"));
    put(QStringLiteral("청구유형"), cmb_bill_gubun);
    edt_bill_deposit = new QLineEdit(body());
    edt_bill_deposit->setObjectName(QStringLiteral("edt_bill_deposit"));
    put(QStringLiteral("보증금"), edt_bill_deposit, 2);
    ++row;
    edt_bill_deposit_date = maskedEdit(body(), "edt_bill_deposit_date", QStringLiteral("9999-99-99"));
    put(QStringLiteral("보증금입금일자"), edt_bill_deposit_date);
    edt_bill_etc_wol = new QLineEdit(body());
    edt_bill_etc_wol->setObjectName(QStringLiteral("edt_bill_etc_wol"));
    put(QStringLiteral("별도월청구"), edt_bill_etc_wol, 2);
    ++row;
    edt_comments = new QPlainTextEdit(body());
    edt_comments->setObjectName(QStringLiteral("edt_comments"));
    edt_comments->setMaximumHeight(60);
    grid->addWidget(new QLabel(QStringLiteral("특이사항"), body()), row, 0);
    grid->addWidget(edt_comments, row, 1, 1, 3);
    ++row;

    // The four group boxes of amounts, two to a row.
    QHash<QString, QGridLayout*> boxes;
    int boxIndex = 0;
    for (const billing::RateItem& i : billing::RateItems()) {
        const QString group = QString::fromUtf16(i.group);
        // value() returns a null pointer for a group not met before, and that is the signal to
        // create its box; later items of the group reuse the stored layout.
        QGridLayout* g = boxes.value(group);
        if (!g) {
            auto* box = new QGroupBox(group, body());
            g = new QGridLayout(box);
            boxes.insert(group, g);
            // Boxes fill the grid left to right, then down. The fields above end with row at 6, so
            // boxes 0 and 1 land in row 6 at columns 0 and 2, and box 2 goes to row 6 + 2 / 2 = 7,
            // column 0.
            grid->addWidget(box, row + boxIndex / 2, (boxIndex % 2) * 2, 1, 2, Qt::AlignTop);
            ++boxIndex;
        }
        auto* e = new QLineEdit(g->parentWidget());
        // The object name follows from the column: BILL_KP_QTY becomes edt_bill_kp_qty.
        e->setObjectName(QStringLiteral("edt_") + QString::fromLatin1(i.field).toLower());
        e->setAlignment(Qt::AlignRight);
        // A row past those used so far. It is read once, before the label goes in, because adding
        // the label raises the count and the editor would otherwise land one line lower.
        const int line = g->rowCount();
        g->addWidget(new QLabel(QString::fromUtf16(i.caption), g->parentWidget()), line, 0);
        g->addWidget(e, line, 1);
        m_amounts.insert(QString::fromLatin1(i.field), e);
        // The last argument is the number of decimals: 2 for an item flagged in RateItems(), 0 for
        // the rest.
        BindNumber(e, QString::fromLatin1(i.field), i.decimals ? 2 : 0);
    }

    // Without DMF the two combos get no entries here.
    if (DMF) {
        FillLookupImageCombo(QStringLiteral("BILL_UP"), cmb_bill_up);
        FillLookupImageCombo(QStringLiteral("BILL_GUBUN"), cmb_bill_gubun);
    }
    BindLookup(edt_Pub_name, QStringLiteral("PUB_CODE"), QStringLiteral("PUB_NAME"));
    Bind(edt_bill_yymm, QStringLiteral("BILL_YYMM"));
    Bind(edt_bill_fymd, QStringLiteral("BILL_FYMD"));
    Bind(edt_bill_eymd, QStringLiteral("BILL_EYMD"));
    Bind(edt_bill_guljae, QStringLiteral("BILL_GULJAE"));
    Bind(cmb_bill_up, QStringLiteral("BILL_UP"));
    Bind(cmb_bill_gubun, QStringLiteral("BILL_GUBUN"));
    BindNumber(edt_bill_deposit, QStringLiteral("BILL_DEPOSIT"), 0);
    Bind(edt_bill_deposit_date, QStringLiteral("BILL_DEPOSIT_DATE"));
    BindNumber(edt_bill_etc_wol, QStringLiteral("BILL_ETC_WOL"), 0);
    Bind(edt_comments, QStringLiteral("COMMENTS"));
}

mw::SqlRequest TPDP0011F::LoadSql(const QString& shareKey) const {
    return billing::RateCardLoadSql(shareKey);
}

QString TPDP0011F::InsertCaption() const {
    return QString::fromUtf16(bt::rateInsertCaption);
}

QString TPDP0011F::EditCaption() const {
    return QString::fromUtf16(bt::rateEditCaption);
}

QString TPDP0011F::SavedKey() const {
    return qr_main01().value(QStringLiteral("PUB_CODE")).toString();
}

// Checks() refuses a card whose surcharge or billing type is empty, so a new row starts with both
// codes set.
void TPDP0011F::InsertDefaults() {
    qr_main01().setValue(QStringLiteral("BILL_UP"), QStringLiteral("2"));
    qr_main01().setValue(QStringLiteral("BILL_GUBUN"), QStringLiteral("1"));
}

// The publisher is the card's key, so it can be chosen for a new card and is locked on an existing
// one.
void TPDP0011F::PrepareEditors() {
    edt_Pub_name->setEnabled(inserting());
}

// On an edit the publisher's editor is disabled and cannot take the focus, so entry starts at the
// month.
QWidget* TPDP0011F::FirstEditor() const {
    return inserting() ? static_cast<QWidget*>(edt_Pub_name) : edt_bill_yymm;
}

// The publisher is tested by the editor's text, the other fields by the row. The month is
// completed to a full date before it is tested: "202402" becomes "20240201" and passes, "202413"
// becomes "20241301" and is refused. An empty month or deposit date is accepted.
QList<CheckStep> TPDP0011F::Checks() const {
    // The steps hold this helper by copy, because they are run after Checks() has returned; a
    // reference to the local would dangle by then.
    auto text = [this](const char* f) { return Trim(qr_main01().value(QString::fromLatin1(f)).toString()); };
    return {
        CheckStep::Refuse([this] { return Trim(edt_Pub_name->text()).isEmpty(); }, commontexts::needPublisher,
                          edt_Pub_name),
        CheckStep::Refuse([text] { return text("BILL_UP").isEmpty(); }, QString::fromUtf16(bt::needBillUp), cmb_bill_up),
        CheckStep::Refuse([text] { return text("BILL_GUBUN").isEmpty(); }, QString::fromUtf16(bt::needBillGubun),
                          cmb_bill_gubun),
        CheckStep::Refuse(
            [text] { return !text("BILL_YYMM").isEmpty() && !IsValidYmd(text("BILL_YYMM") + QStringLiteral("01")); },
            QString::fromUtf16(bt::badMonth), edt_bill_yymm),
        CheckStep::Refuse(
            [text] { return !text("BILL_DEPOSIT_DATE").isEmpty() && !IsValidYmd(text("BILL_DEPOSIT_DATE")); },
            QString::fromUtf16(bt::badDepositDate), edt_bill_deposit_date),
    };
}

// Looks for a card of the chosen publisher; an empty answer means there is none and the save may
// go on. Otherwise a step whose condition is fixed to true goes through RunStep(), so the
// duplicate is reported by the same mechanism as the entries of Checks(), with the publisher as
// its field.
bool TPDP0011F::DuplicateCheck() {
    const QString code = qr_main01().value(QStringLiteral("PUB_CODE")).toString();
    if (PatternServices().getSqlValue(billing::RateCardExistsSql(code)).isEmpty()) return true;
    return !RunStep(CheckStep::Refuse([] { return true; }, QString::fromUtf16(bt::duplicatePublisher), edt_Pub_name));
}

void TPDP0011F::BeforePost() {
    PatternDataset& d = qr_main01();
    // The creator is written once, on insert. MOD_EMP on the next line is set for edits as well,
    // and it matters beyond the record: RateCardListSql() joins DX_USER on it, so a card without a
    // known user there would not be listed.
    if (inserting()) d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

bool TPDP0011F::MemberKeyDown(QKeyEvent* event) {
    // Enter inside the notes starts a new line instead of saving.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && edt_comments->hasFocus()) {
        // The break goes in at the cursor and replaces a selection, as typing would. Return and
        // the keypad's Enter are separate Qt keys, hence the two tests above.
        edt_comments->insertPlainText(QStringLiteral("\n"));
        return true;
    }
    return false;
}

// ---- the group's parcel rates ------------------------------------------------------------------

TPDP0012F::TPDP0012F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPDP0012F"));
    auto* grid = new QGridLayout(body());
    int row = 0;
    // Builds one line of the form: label, right-aligned editor and a binding without decimals. The
    // row is captured by reference and moves on after the editor is placed, so a label and its
    // editor share a line.
    auto edit = [&](const char* name, const QString& caption, const char* field) {
        auto* e = new QLineEdit(body());
        e->setObjectName(QString::fromLatin1(name));
        e->setAlignment(Qt::AlignRight);
        grid->addWidget(new QLabel(caption, body()), row, 0);
        grid->addWidget(e, row++, 1);
        BindNumber(e, QString::fromLatin1(field), 0);
        return e;
    };
    edt_box1 = edit("edt_box1", QStringLiteral("대"), "BILL_DELI_BOX1");
    edt_box2 = edit("edt_box2", QStringLiteral("중"), "BILL_DELI_BOX2");
    edt_box3 = edit("edt_box3", QStringLiteral("소"), "BILL_DELI_BOX3");
    edt_box4 = edit("edt_box4", QStringLiteral("극소"), "BILL_DELI_BOX4");
}

mw::SqlRequest TPDP0012F::LoadSql(const QString& shareKey) const {
    return billing::ParcelRatesLoadSql(shareKey);
}

// Insert and edit carry the same caption: the user sees one set of group rates, whether or not its
// row exists yet.
QString TPDP0012F::InsertCaption() const {
    return QString::fromUtf16(bt::parcelCaption);
}

QString TPDP0012F::EditCaption() const {
    return QString::fromUtf16(bt::parcelCaption);
}

QString TPDP0012F::SavedKey() const {
    return qr_main01().value(QStringLiteral("GRP_CODE")).toString();
}

void TPDP0012F::InsertDefaults() {
    // An edit never holds an empty rate.
    for (const char* f : {"BILL_DELI_BOX1", "BILL_DELI_BOX2", "BILL_DELI_BOX3", "BILL_DELI_BOX4"})
        qr_main01().setValue(QString::fromLatin1(f), 0);
}

void TPDP0012F::BeforePost() {
    PatternDataset& d = qr_main01();
    // The group is written for a new row alone; a loaded row was found by its GRP_CODE and keeps
    // it. SavedKey() reads the same field, so on an insert it has a value only after this point.
    if (inserting()) {
        d.setValue(QStringLiteral("GRP_CODE"), LoginGrpCode);
        d.setValue(QStringLiteral("CRE_EMP"), LoginUserId);
    }
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

// The list is what gets registered as a screen; the dialogs are built directly by its methods.
DX_REGISTER_SCREEN(TPDP0010F)

} // namespace dx
