/*
 * Imports the order text file and helps with rows whose partner or book was not matched. The two
 * match buttons take the same path: askName checks the focused row and asks for a name, a find
 * dialog searches the file's publisher for it, and openMaster opens the master dialog on the
 * result. The publisher comes from the file last read, through pane->v_pub_code, and the globals
 * ShareMode and ShareKey carry the record to the master dialog.
 */
#include "outbound/imports/ordertextdialog.h"

#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/commontexts.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/session.h"
#include "masterdialogs/bookdialog.h"
#include "outbound/imports/importtexts.h"
#include "masterdialogs/partnerdialog.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

namespace {
namespace t {
const QString& custNoRow = imports::texts::chooseCustLine;
const QString& custDone = imports::texts::custAlreadyMatched;
const QString& bookNoRow = imports::texts::chooseBookLine;
const QString& bookDone = imports::texts::bookAlreadyMatched;
} // namespace t

QToolButton* button(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    return b;
}
} // namespace

TPBP0072F::TPBP0072F(QWidget* owner, const QString& heldPub)
    : ImportDialog(imports::Layout::OrderText, QStringLiteral("주문파일"), owner, heldPub) {
    setObjectName(QStringLiteral("TPBP0072F"));
    setWindowTitle(QStringLiteral("주문등록"));
    pane->panel->addWidget(new QLabel(QStringLiteral("출판사"), this));
    edt_Pub_name = new QLineEdit(this);
    edt_Pub_name->setObjectName(QStringLiteral("edt_Pub_name"));
    edt_Pub_name->setReadOnly(true);
    pane->panel->addWidget(edt_Pub_name, 1);
    btn_cust = button(this, "btn_cust", QStringLiteral("거래처매칭"));
    btn_good = button(this, "btn_good", QStringLiteral("도서매칭"));
    pane->panel->addWidget(btn_cust);
    pane->panel->addWidget(btn_good);
    pane->fileFilter = QStringLiteral("Text File (*.Txt *.txt *.TXT)");
    // Does not refuse: this layout learns its publisher from the reading itself, so the held
    // publisher just travels along in the request.
    pane->prepareRead = [this](imports::ReadRequest& rq) {
        rq.heldPub = this->heldPub();
        return true;
    };
    // The pane calls this after a failed reading too, so the field follows the file last tried.
    pane->publisherRead = [this](const QString& name) { edt_Pub_name->setText(name); };
    connect(btn_cust, &QToolButton::clicked, this, Guard([this] { btn_custClick(); }));
    connect(btn_good, &QToolButton::clicked, this, Guard([this] { btn_goodClick(); }));
}

namespace {

// The typed name of a row to match: empty when there is no focused row, the row's flag says it is
// matched already, or the user gave no name.
QString askName(grid::GridView* v, const QString& flagField, const QString& noRow, const QString& done,
                const QString& caption, const QString& prompt) {
    const int row = v->focusedRow();
    if (row < 0) {
        ShowMsgBox(noRow, MsgInformation);
        return {};
    }
    // Only a flag of Y stops the matching; an empty flag or N goes on to the question.
    if (v->rawValue(row, v->columnIndex(flagField)).toString() == u"Y") {
        ShowMsgBox(done, MsgInformation);
        return {};
    }
    const QString answer = InputBoxEx(caption, prompt, {}, {});
    // The answer X counts as no name, just like one that is blank after trimming, and the callers
    // then stop without a search.
    return answer == u"X" ? QString() : answer.trimmed();
}

// Opens the master dialog on the picked record ("U") or on a new one ("I") of the publisher.
template <class Dialog> void openMaster(QWidget* owner, const QString& pubCode, const QString& picked) {
    // ShareKey has to be tested before it is overwritten below, because at this point it still
    // holds what the find dialog left there, and ESC in it means that nothing was taken. A search
    // that ends without a pick therefore goes on to a new record.
    const bool taken = !picked.isEmpty() && ShareKey != u"ESC";
    ShareMode = taken ? QStringLiteral("U") : QStringLiteral("I");
    // For publisher 12 and a picked record of C7^Name this gives 12^C7 with mode U; without a pick
    // it gives 12^xxxxxx with mode I. Both globals are set before the dialog is constructed, so
    // its constructor can already rely on them.
    ShareKey = pubCode + u'^' + (taken ? GetToken(picked, 1) : QStringLiteral("xxxxxx"));
    Dialog dialog(owner);
    if (CommonObj) CommonObj->SetDefaultStyle(&dialog);
    dialog.prg_run();
}

} // namespace

void TPBP0072F::btn_custClick() {
    const QString name = askName(pane->view, QStringLiteral("CUST_YN"), t::custNoRow, t::custDone,
                                 QStringLiteral("거래처조회"), commontexts::partnerNamePrompt);
    if (name.isEmpty()) return;
    pattern::FindRequest f;
    f.fcId = QStringLiteral("CUST_VIEW");
    f.caption = QStringLiteral("거래처조회");
    f.mode = QStringLiteral("S");
    // CUST_CODE has to stay first, because openMaster takes token 1 of the picked record as the
    // key.
    f.returnFields = QStringLiteral("CUST_CODE^CUST_NAME");
    f.sql =
        QStringLiteral("SELECT CUST_CODE, CUST_NAME, REP_NAME, TEL_NUM1, FAX, CUST_STATUS, OUT_TYPE, REGION"
                       " FROM DX_CUST_MST WHERE ACTIVE_FLAG = 'Y' AND PUB_CODE = :PUB_CODE"
                       " AND CUST_NAME LIKE concat('%', :CUST_NAME, '%') ORDER BY CUST_NAME");
    f.paramNames = QStringLiteral("PUB_CODE^CUST_NAME");
    // The values are joined by carets in the order of paramNames, and paramCount has to agree with
    // both. The typed name goes through LikeEscape because it ends up inside a LIKE pattern.
    f.paramValues = pane->v_pub_code + u'^' + LikeEscape(name);
    f.paramCount = 2;
    // The find dialog is an argument here, so it has run and closed before openMaster looks at
    // ShareKey.
    openMaster<TPAP0081F>(this, pane->v_pub_code, pattern::PatternServices().showFindDialog(f));
}

void TPBP0072F::btn_goodClick() {
    const QString name = askName(pane->view, QStringLiteral("BOOK_YN"), t::bookNoRow, t::bookDone,
                                 QStringLiteral("도서조회"), commontexts::bookNamePrompt);
    if (name.isEmpty()) return;
    pattern::FindRequest f;
    f.fcId = QStringLiteral("GOOD_MST_VIEW");
    f.caption = QStringLiteral("도서조회");
    f.mode = QStringLiteral("S");
    // As with the partner search, the key comes first: openMaster uses GOOD_CODE and leaves the
    // other fields alone.
    f.returnFields = QStringLiteral("GOOD_CODE^BOOK_NAME^PRICE^BUNCH_NUM^RELE_LOC^BAR_CODE^TAX_YN");
    f.sql = QStringLiteral(
        "SELECT GOOD_CODE, BAR_CODE, BOOK_NAME, PUB_NAME, PRICE, BUNCH_NUM, QTY_A, QTY_B,"
        " COALESCE(RELE_LOC, '999999') AS RELE_LOC, TAX_YN FROM DX_GOOD_MST_VIEW WHERE GRP_CODE = :GRP_CODE"
        " AND PUB_CODE = :PUB_CODE AND USE_YN = 'Y'"
        " AND UPPER(REPLACE(BOOK_NAME, ' ', '')) LIKE concat('%', :BOOK_NAME, '%') ORDER BY BOOK_NAME");
    f.paramNames = QStringLiteral("GRP_CODE^PUB_CODE^BOOK_NAME");
    // Books are searched within the login's group as well as the publisher, which makes three
    // values here against two in btn_custClick.
    f.paramValues = LoginGrpCode + u'^' + pane->v_pub_code + u'^' + LikeEscape(name);
    f.paramCount = 3;
    openMaster<TPAP0061F>(this, pane->v_pub_code, pattern::PatternServices().showFindDialog(f));
}

} // namespace dx
