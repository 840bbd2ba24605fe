/*
 * Runs the stock inquiry screen. The constructor builds the criteria widgets, SearchChecks settles
 * half-typed input, and BuildSearch turns the Criteria snapshot into the search statement.
 * InquiryColumns lays out the result and ScreenShow adjusts it to the login. btn_locClick talks to
 * the rack dialog through the globals ShareMode and ShareKey, which carry the book's key in and
 * the rack list back, and TakeRacks writes that list into the current row.
 */
#include "inquiries/currentstockscreen.h"

#include "bases/inquiryframe/inquirytexts.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/registry.h"
#include "core/session.h"
#include "inquiries/booklocationdialog.h"
#include "inquiries/stocktexts.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>

namespace dx {

using inquiry::Col;
namespace t = inquiries::texts;

TPCP0020F::TPCP0020F(QWidget* parent) : inquiry::TInquiryFrame(parent) {
    setObjectName(QStringLiteral("PCP0020F"));
    setWindowTitle(t::currentStockCaption);
    frame.locCaption = inquiry::texts::btnLoc;

    edt_book_name = AddText(t::bookName, "edt_book_name");
    cmb_chk = new QComboBox;
    cmb_chk->setObjectName(QStringLiteral("cmb_chk"));
    // The item's data is the operator itself, the text only what the user sees: "X" is shown as
    // operatorNone but still reaches Criteria as "X".
    for (const QString& op : inquiries::QtyOperators())
        cmb_chk->addItem(op == u"X" ? t::operatorNone : op, op);
    edt_qty = new QDoubleSpinBox;
    edt_qty->setObjectName(QStringLiteral("edt_qty"));
    edt_qty->setDecimals(0);
    // Negative quantities can be entered too. With zero decimals the box accepts whole numbers
    // only, although its value is a double.
    edt_qty->setRange(-999999999, 999999999);
    edt_qty->setGroupSeparatorShown(true);
    edt_qty->setButtonSymbols(QAbstractSpinBox::NoButtons);
    AddCriterion(t::stockQty, {cmb_chk, edt_qty});
    // The warehouses of the common codes, without "전체".
    cmb_loc_gu = AddWarehouse(t::warehouse, false);
    chk_use_yn = new QCheckBox(t::unusedOut);
    chk_use_yn->setObjectName(QStringLiteral("chk_use_yn"));
    // An untouched screen searches with unusedOut and priceOut true and noStockOut false.
    chk_use_yn->setChecked(true);
    chk_price = new QCheckBox(t::priceOut);
    chk_price->setObjectName(QStringLiteral("chk_price"));
    chk_price->setChecked(true);
    chk_stock = new QCheckBox(t::noStockOut);
    chk_stock->setObjectName(QStringLiteral("chk_stock"));

    QBoxLayout* criteria = criteriaLayout();
    criteria->addWidget(chk_use_yn);
    criteria->addWidget(chk_price);
    criteria->addWidget(chk_stock);
    criteria->addStretch();
}

// Reads the widgets afresh at each call and caches nothing, so the check and the search that
// follows both see the current input. The group comes from the login, not from a widget.
inquiries::CurrentStockCriteria TPCP0020F::Criteria() const {
    inquiries::CurrentStockCriteria c;
    c.grpCode = LoginGrpCode;
    c.pubCode = v_pub_code();
    c.bookText = Trim(edt_book_name->text());
    c.locGu = cmb_loc_gu->currentData().toString();
    c.qtyOperator = cmb_chk->currentData().toString();
    c.qty = edt_qty->value();
    c.unusedOut = chk_use_yn->isChecked();
    c.priceOut = chk_price->isChecked();
    c.noStockOut = chk_stock->isChecked();
    return c;
}

bool TPCP0020F::SearchChecks() {
    // A publisher name typed and not confirmed is resolved, or cleared, before the search.
    if (!pn_pub_name->isHidden()) {
        edt_pub_name->setValidated(false);
        edt_pub_name->recheck();
    }
    // Text still being typed becomes the box's value here. It has to happen before Criteria reads
    // the value, or QtyRefused could judge an older number.
    edt_qty->interpretText();
    if (inquiries::QtyRefused(Criteria())) {
        pattern::Inform(t::checkQty);
        return false;
    }
    return true;
}

void TPCP0020F::BuildSearch(mw::SqlRequest& sql) {
    sql = inquiries::CurrentStockSql(Criteria());
}

// GOOD_CODE and PUB_CODE have no column here, yet btn_locClick reads them from the current row, so
// the search result must keep supplying both.
QList<inquiry::InquiryColumn> TPCP0020F::InquiryColumns() const {
    using inquiry::fmtQtyBlank;
    using inquiry::fmtQtyZero;
    QList<inquiry::InquiryColumn> c;
    c << Col("BAR_CODE", u"바코드", 110).centre().count().copyable();
    c << Col("CONVERT_CODE", u"변환코드", 100).centre();
    c << Col("USE_YN", u"사용", 40).centre().checkBox();
    c << Col("BOOK_NAME", u"도서명", 240);
    c << Col("PUB_NAME", u"출판사", 110);
    c << Col("AUTHOR", u"저자명", 80);
    c << Col("PRICE", u"정가", 70).right().format(fmtQtyZero);
    c << Col("QTY_A", u"정품재고", 70).right().format(fmtQtyZero).sum();
    c << Col("QTY_B", u"반품재고", 70).right().format(fmtQtyZero).sum();
    c << Col("QTY_S", u"재생가능", 70).right().format(fmtQtyBlank).sum();
    c << Col("QTY_D", u"재생불가", 70).right().format(fmtQtyBlank).sum();
    c << Col("PUBL_DATE", u"발행일자", 80).centre();
    c << Col("RELE_LOC", u"출고랙", 80).centre();
    c << Col("KEEP_LOC", u"보관랙", 80).centre();
    c << Col("TYPE_NAME", u"도서구분", 70).centre();
    c << Col("STATUS_NAME", u"도서상태", 70).centre();
    c << Col("CLASS_NAME", u"도서분류", 90);
    c << Col("SERIES_NAME", u"시리즈명", 110);
    // Adds KEEP_LOC1 to KEEP_LOC5, and the next loop BKEEP_LOC1 to BKEEP_LOC5. All ten start
    // hidden.
    for (int i = 1; i <= 5; ++i) {
        const QByteArray f = "KEEP_LOC" + QByteArray::number(i);
        c << Col(f.constData(), t::keepLoc + QString::number(i), 80).centre().hidden();
    }
    for (int i = 1; i <= 5; ++i) {
        const QByteArray f = "BKEEP_LOC" + QByteArray::number(i);
        c << Col(f.constData(), t::bkeepLoc + QString::number(i), 90).centre().hidden();
    }
    c << Col("CHANGE_NUM", u"CHANGE_NUM").hidden();
    c << Col("BUNCH_NUM", u"BUNCH_NUM").hidden();
    c << Col("SET_BARCODE", u"SET_BARCODE").hidden();
    return c;
}

void TPCP0020F::ScreenShow() {
    // The further racks are the firm's: staff see them.
    const bool staff = LoginDistYn == u"Y";
    // mid(2) skips the first two rack fields, whose columns keep the visibility InquiryColumns
    // gave them. Any login value other than "Y" hides the others.
    for (const QString& f : inquiries::RackFields().mid(2))
        SetColumnVisible(f, staff);
}

QWidget* TPCP0020F::EscTarget() const {
    return edt_book_name;
}

void TPCP0020F::btn_locClick() {
    if (LoginDistYn == u"N") {
        pattern::Inform(t::publisherCannotEdit);
        return;
    }
    const QString goodCode = Trim(CurrentValue(QStringLiteral("GOOD_CODE")).toString());
    if (goodCode.isEmpty()) return;
    // The dialog's constructor takes only a parent, so the request travels in the globals and must
    // be set before prg_run. Publisher "P1" with book "0042" gives the key "P1^0042".
    ShareMode = QStringLiteral("U");
    ShareKey = CurrentValue(QStringLiteral("PUB_CODE")).toString() + u'^' + goodCode;
    TPCP0021F dialog(this);
    pattern::PatternServices().setDefaultStyle(&dialog);
    // After acceptance ShareKey holds the rack list instead of the request key. Any other outcome
    // leaves the row as it was.
    if (dialog.prg_run() == QDialog::Accepted) TakeRacks(ShareKey);
}

void TPCP0020F::TakeRacks(const QString& rackList) {
    pattern::PatternDataset& data = qr_main01();
    if (CurrentRow() < 0) return;
    data.edit();
    const QStringList fields = inquiries::RackFields();
    for (int i = 0; i < fields.size(); ++i) {
        // Token 0 is passed over: fields[0] takes token 1, fields[1] token 2, and so on. An empty
        // token is stored as a null value, so a rack emptied in the dialog is emptied in the row
        // as well.
        const QString v = GetToken(rackList, i + 1);
        data.setValue(fields[i], v.isEmpty() ? QVariant() : QVariant(v));
    }
    data.post();
}

DX_REGISTER_SCREEN(TPCP0020F)

} // namespace dx
