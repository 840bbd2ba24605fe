/*
 * Edits the note, receiver, partner and two type codes of one slip and saves them through a stored
 * procedure. prg_run loads the slip named in ShareKey, and Load also sets pubCode_, which the
 * partner lookups and address queries need to stay within the slip's publisher. The tool buttons
 * only fill the fields; nothing is written until btn_postClick runs. After a successful save
 * ShareKey holds the new values joined by "^", so the caller can update its list without reading
 * the slip again.
 */
#include "outbound/printrun/slipnotedialog.h"
#include "outbound/printrun/printruntexts.h"

#include "bases/pattern/lookupfield.h"
#include "core/caretlist.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/session.h"
#include "outbound/outboundtexts.h"
#include "platform/middleware/query.h"
#include "platform/middleware/storedproc.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

using pattern::FindRequest;

namespace {

QToolButton* noteTool(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}

QLineEdit* line(QWidget* parent, const char* name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    return e;
}

// Binds the named parameters, opens the query on the shared connection and hands back the caller's
// own q. The caller owns q and must keep it alive while it reads the fields.
mw::Query& read(mw::Query& q, const QString& sql, std::initializer_list<std::pair<const char*, QString>> params) {
    q.setConnection(&DMF->Request1);
    q.setSql(sql);
    for (const auto& [n, v] : params) q.addParam(QString::fromLatin1(n), v);
    q.open();
    return q;
}

// Selects by the code stored as item data, not by the shown text. An unknown code makes findData
// return -1, which leaves the combo without a selection; btn_postClick then sends an empty string
// for it.
void setCombo(QComboBox* c, const QString& code) {
    c->setCurrentIndex(c->findData(code));
}

} // namespace

TPBP0071F::TPBP0071F(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("TPBP0071F"));
    setWindowTitle(QStringLiteral("비고 수정"));
    setMinimumWidth(420);
    auto* main = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    btn_post = noteTool(this, "btn_post", QStringLiteral("  저장  "));
    btn_canc = noteTool(this, "btn_canc", QStringLiteral("취소"));
    bar->addWidget(btn_post);
    bar->addWidget(btn_canc);
    bar->addStretch();
    main->addLayout(bar);
    auto* g = new QGridLayout;
    edt_cust_name = new pattern::LookupField(this);
    edt_cust_name->setObjectName(QStringLiteral("edt_cust_name"));
    cmb_sal_type = new QComboBox(this);
    cmb_sal_type->setObjectName(QStringLiteral("cmb_sal_type"));
    cmb_out_type = new QComboBox(this);
    cmb_out_type->setObjectName(QStringLiteral("cmb_out_type"));
    edt_comments = line(this, "edt_comments");
    edt_delivery_name = line(this, "edt_delivery_name");
    edt_delivery_tel = line(this, "edt_delivery_tel");
    edt_delivery_hp = line(this, "edt_delivery_hp");
    edt_delivery_addr = line(this, "edt_delivery_addr");
    edt_delivery_Post = line(this, "edt_delivery_Post");
    btn_address = noteTool(this, "btn_address", QStringLiteral("가져오기"));
    btn_pub = noteTool(this, "btn_pub", QStringLiteral("출판사"));
    btn_name = noteTool(this, "btn_name", QStringLiteral("가져오기"));
    int row = 0;
    // Adds one grid row and moves row on, so the order of the calls below is the order on screen.
    // The optional third widget, a tool button, goes to the right of the field.
    auto put = [&](const QString& caption, QWidget* w, QWidget* extra = nullptr) {
        g->addWidget(new QLabel(caption, this), row, 0);
        g->addWidget(w, row, 1);
        if (extra) g->addWidget(extra, row, 2);
        ++row;
    };
    put(QStringLiteral("거래처"), edt_cust_name, btn_address);
    put(QStringLiteral("배본구분"), cmb_sal_type, btn_pub);
    put(QStringLiteral("출고구분"), cmb_out_type);
    put(QStringLiteral("비고"), edt_comments);
    put(QStringLiteral("고객명"), edt_delivery_name, btn_name);
    put(QStringLiteral("일반전화"), edt_delivery_tel);
    put(QStringLiteral("핸드폰"), edt_delivery_hp);
    put(QStringLiteral("주소"), edt_delivery_addr);
    put(QStringLiteral("우편번호"), edt_delivery_Post);
    main->addLayout(g);
    // Without the data module the combos stay empty, but the dialog can still be built.
    if (DMF) {
        FillLookupImageCombo(QStringLiteral("SAL_TYPE"), cmb_sal_type);
        FillLookupImageCombo(QStringLiteral("OUT_TYPE"), cmb_out_type);
    }
    // Removes the connections the lookup's button already has, so that a click runs only
    // PickPartner and not a second search as well.
    edt_cust_name->button()->disconnect();
    connect(edt_cust_name->button(), &QToolButton::clicked, this, Guard([this] { PickPartner(); }));
    // The first resolver turns a typed code into a name, the second a name into a code; both give
    // an empty string when no row matches. They read pubCode_ when they run, not when they are set
    // here, so the value that Load stores later is the one used.
    edt_cust_name->setResolvers(
        [this](const QString& code) {
            mw::Query q;
            read(q, QStringLiteral("SELECT CUST_NAME FROM DX_CUST_MST WHERE CUST_CODE = :C AND PUB_CODE = :P"),
                 {{"C", code}, {"P", pubCode_}});
            return q.isEmpty() ? QString() : q.field(0).asString();
        },
        [this](const QString& name) {
            mw::Query q;
            read(q, QStringLiteral("SELECT CUST_CODE FROM DX_CUST_MST WHERE CUST_NAME = :N AND PUB_CODE = :P"),
                 {{"N", name}, {"P", pubCode_}});
            return q.isEmpty() ? QString() : q.field(0).asString();
        });
    connect(btn_address, &QToolButton::clicked, this, Guard([this] { PartnerAddress(); }));
    connect(btn_pub, &QToolButton::clicked, this, Guard([this] { PublisherAddress(); }));
    connect(btn_name, &QToolButton::clicked, this, Guard([this] { EarlierReceiver(); }));
    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_canc, &QToolButton::clicked, this, &QDialog::reject);
}

int TPBP0071F::prg_run() {
    // Load comes before centring because it shows or hides the tool buttons, and with them the
    // space the rows take.
    Load(ShareKey);
    CenterPopup(this, PopupMainForm());
    edt_comments->setFocus();
    return exec() == QDialog::Accepted ? mrOk : mrCancel;
}

// Reads the slip and spreads it over the fields. The partner is left-joined, so a slip whose
// partner has no master row still loads, with an empty partner name.
void TPBP0071F::Load(const QString& headerId) {
    mw::Query q;
    read(q,
         QStringLiteral("SELECT A.HEADER_ID, A.COMMENTS, A.DELIVERY_NO, A.DELIVERY_TEL, A.DELIVERY_NAME, A.SAL_TYPE, A.OUT_TYPE,"
                        " A.DELIVERY_POST, A.DELIVERY_ADDR, A.DELIVERY_HP, A.CUST_CODE, A.PUB_CODE, C.CUST_NAME"
                        " FROM DX_TRX_HDR A LEFT JOIN DX_CUST_MST C ON C.PUB_CODE = A.PUB_CODE AND C.CUST_CODE = A.CUST_CODE"
                        " WHERE A.HEADER_ID = :H"),
         {{"H", headerId}});
    headerId_ = headerId;
    // When the slip is not found, headerId_ is already set but pubCode_ and the fields keep what
    // they had.
    if (q.isEmpty()) return;
    auto s = [&q](const char* f) { return q.fieldByName(QString::fromLatin1(f)).asString(); };
    pubCode_ = s("PUB_CODE");
    edt_cust_name->setCodeAndText(s("CUST_CODE"), s("CUST_NAME"));
    // Code and name come from the same joined row, so the pair is marked as checked without
    // running the resolvers.
    edt_cust_name->setValidated(true);
    setCombo(cmb_sal_type, s("SAL_TYPE"));
    setCombo(cmb_out_type, s("OUT_TYPE"));
    edt_comments->setText(s("COMMENTS"));
    edt_delivery_name->setText(s("DELIVERY_NAME"));
    edt_delivery_tel->setText(s("DELIVERY_TEL"));
    edt_delivery_hp->setText(s("DELIVERY_HP"));
    edt_delivery_addr->setText(s("DELIVERY_ADDR"));
    edt_delivery_Post->setText(s("DELIVERY_POST"));
    // The three fetch buttons serve parcel slips, class "5". This is decided once from the stored
    // class; choosing another class in the combo afterwards does not show or hide them.
    const bool parcel = s("SAL_TYPE") == u"5";
    for (QToolButton* b : {btn_address, btn_pub, btn_name}) b->setVisible(parcel);
}

// Opens the find dialog on the active partners of the slip's publisher whose name contains the
// typed text. An empty text matches every partner that has a name, because the pattern becomes
// '%%'.
void TPBP0071F::PickPartner() {
    FindRequest r;
    r.fcId = QStringLiteral("CUST_VIEW");
    r.sql = QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                           " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                           " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%')");
    // The answer comes back in this order, so GetToken 1 is the code, 2 the name, 3 the status and
    // 4 the outbound type. Changing the list means changing the token numbers below.
    r.returnFields = QStringLiteral("CUST_CODE^CUST_NAME^CUST_STATUS^OUT_TYPE");
    r.caption = QStringLiteral("거래처조회");
    r.mode = QStringLiteral("S");
    r.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    // The values follow the order of paramNames, joined by the same "^".
    r.paramValues = pubCode_ + u'^' + edt_cust_name->text().trimmed();
    r.paramCount = 2;
    const QString answer = pattern::PatternServices().showFindDialog(r);
    if (answer.isEmpty() || answer == u"ESC") return;
    // A partner with status "2" is refused. The field is emptied rather than restored, so
    // btn_postClick will not save until another partner is entered.
    if (GetToken(answer, 3) == u"2") {
        ShowMsgBox(outboundtexts::partnerBlockedAskAdmin, MsgInformation);
        edt_cust_name->setCodeAndText({}, {});
        return;
    }
    edt_cust_name->setCodeAndText(GetToken(answer, 1), GetToken(answer, 2));
    edt_cust_name->setValidated(true);
    setCombo(cmb_sal_type, GetToken(answer, 4));
    focusNextChild();
}

// Copies the partner's postal code, address and telephone into the receiver fields, overwriting
// what was typed. The receiver's name and mobile number stay as they are. concat_ws skips a NULL
// address part, so one missing half does not blank the other.
void TPBP0071F::PartnerAddress() {
    mw::Query q;
    read(q, QStringLiteral("SELECT ZIP_CODE, concat_ws(' ', ADDRESS1, ADDRESS2), TEL_NUM1 FROM DX_CUST_MST"
                           " WHERE PUB_CODE = :P AND CUST_CODE = :C"),
         {{"P", pubCode_}, {"C", edt_cust_name->code()}});
    if (q.isEmpty()) return;
    edt_delivery_Post->setText(q.field(0).asString());
    edt_delivery_addr->setText(q.field(1).asString());
    edt_delivery_tel->setText(q.field(2).asString());
}

// Works like PartnerAddress but reads the slip's publisher, and also puts the publisher's name in
// as the receiver.
void TPBP0071F::PublisherAddress() {
    mw::Query q;
    read(q, QStringLiteral("SELECT ZIP_CODE, concat_ws(' ', ADDRESS1, ADDRESS2), TEL_NUM1, PUB_NAME FROM DX_PUB_MST"
                           " WHERE PUB_CODE = :P"),
         {{"P", pubCode_}});
    if (q.isEmpty()) return;
    edt_delivery_Post->setText(q.field(0).asString());
    edt_delivery_addr->setText(q.field(1).asString());
    edt_delivery_tel->setText(q.field(2).asString());
    edt_delivery_name->setText(q.field(3).asString());
}

// Looks for receivers on the publisher's slips of the last 365 days whose name contains the typed
// text. TRX_DATE is compared as YYYYMMDD text, for which alphabetical order equals date order.
// DISTINCT folds repeated deliveries to the same name, address, postal code and telephone into one
// row.
void TPBP0071F::EarlierReceiver() {
    const QString name = edt_delivery_name->text().trimmed();
    if (name.isEmpty()) {
        ShowMsgBox(outbound::printrun::texts::checkCustomerName, MsgInformation);
        edt_delivery_name->setFocus();
        return;
    }
    FindRequest r;
    r.fcId = QStringLiteral("DELIVERY");
    r.sql = QStringLiteral("SELECT DISTINCT DELIVERY_NAME, DELIVERY_ADDR, DELIVERY_POST, DELIVERY_TEL FROM DX_TRX_HDR"
                           " WHERE PUB_CODE = :PUB_CODE AND TRX_DATE >= to_char(CURRENT_DATE - 365, 'YYYYMMDD')"
                           " AND DELIVERY_NAME LIKE concat('%', :DELIVERY_NAME, '%')");
    r.returnFields = QStringLiteral("DELIVERY_NAME^DELIVERY_ADDR^DELIVERY_POST^DELIVERY_TEL");
    r.caption = QStringLiteral("택배조회");
    r.mode = QStringLiteral("Y");
    r.paramNames = QStringLiteral("PUB_CODE^DELIVERY_NAME");
    r.paramValues = pubCode_ + u'^' + name;
    r.paramCount = 2;
    const QString answer = pattern::PatternServices().showFindDialog(r);
    if (answer.isEmpty() || answer == u"ESC") return;
    edt_delivery_addr->setText(GetToken(answer, 2));
    edt_delivery_Post->setText(GetToken(answer, 3));
    edt_delivery_tel->setText(GetToken(answer, 4));
}

// Checks the partner, calls the server procedure and closes the dialog only if its ERR_MSG is
// "OK". Any other text is shown to the user, and the dialog stays open with the entries intact.
void TPBP0071F::btn_postClick() {
    // Enter saves without moving the focus, so a partner still being edited is rechecked before
    // its code and text are read.
    if (edt_cust_name->isAncestorOf(focusWidget())) edt_cust_name->recheck();
    if (edt_cust_name->text().trimmed().isEmpty()) {
        ShowMsgBox(outbound::printrun::texts::checkPartner, MsgInformation);
        edt_cust_name->edit()->setFocus();
        return;
    }
    // The codes are kept in variables because they go both to the procedure and into ShareKey.
    const QString sal = cmb_sal_type->currentData().toString(), out = cmb_out_type->currentData().toString();
    mw::StoredProc p(&DMF->Request1, QStringLiteral("DX_TRX_HDR_UPDATE_NEW"));
    const std::pair<const char*, QString> params[] = {
        {"P_HEADER_ID", headerId_}, {"P_CUST_CODE", edt_cust_name->code()}, {"P_COMMENTS", edt_comments->text()},
        {"P_DELIVERY_NAME", edt_delivery_name->text()}, {"P_DELIVERY_TEL", edt_delivery_tel->text()},
        {"P_DELIVERY_HP", edt_delivery_hp->text()}, {"P_DELIVERY_ADDR", edt_delivery_addr->text()},
        {"P_DELIVERY_POST", edt_delivery_Post->text()}, {"P_SAL_TYPE", sal}, {"P_OUT_TYPE", out},
        {"P_EMP_NO", LoginUserId}};
    for (const auto& [n, v] : params) p.addParam(QString::fromLatin1(n), v);
    p.execProc();
    const QString err = p.paramByName(QStringLiteral("ERR_MSG")).toString();
    if (err != u"OK") {
        ShowMsgBox(err, MsgInformation);
        return;
    }
    // The caller reads these by position: token 1 is the note, 2 to 6 the receiver, 7 and 8 the
    // partner's code and name, 9 and 10 the two type codes, 11 the outbound type's display text. A
    // new field belongs at the end, or the later tokens shift.
    ShareKey = QStringList{edt_comments->text(), edt_delivery_name->text(), edt_delivery_tel->text(),
                           edt_delivery_hp->text(), edt_delivery_addr->text(), edt_delivery_Post->text(),
                           edt_cust_name->code(), edt_cust_name->text(), sal, out, cmb_out_type->currentText()}
                   .join(u'^');
    accept();
}

void TPBP0071F::keyPressEvent(QKeyEvent* event) {
    // Enter saves from any field that passes the key on. Returning here keeps QDialog from
    // handling the same key as well.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Guarded([this] { btn_postClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace dx
