/*
 * Supplies the receipt-specific parts of the document screen: the SQL for list and lines, the grid
 * columns, the book search and the rules for a line's quantity and amount. Typing in a bundle
 * field only raises a flag; the copies are worked out from the bundles when such a field is left
 * or just before the line is checked. The amount is then derived from those copies right before
 * posting. These steps read and write the current record of qr_main02, so the quantity has to be
 * settled before the amount.
 */
#include "inbound/receiptscreen.h"

#include "bases/docscreen/docscreen.h"
#include "bases/docscreen/doctexts.h"
#include "core/common.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/session.h"
#include "inbound/inboundtexts.h"
#include "inbound/rcvdoc.h"
#include "inbound/receiptheaderdialog.h"
#include "platform/grid/gridview.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>

namespace dx {

using namespace docbase;
using namespace inbound;
namespace t = inbound::texts;

namespace {


const QString whole = QStringLiteral(",0.;-,0.");
const QString copies = QStringLiteral(",0.##.;-,0.##.");

} // namespace

TPBP0010F::TPBP0010F(QWidget* parent) : TDocScreen(ReceiptFamily(), parent) {
    setObjectName(QStringLiteral("PBP0010F"));
    // textEdited fires for typing by the user and not for text set by code, so showing another
    // line in the editors does not raise the flag. A name without an editor yields null and is
    // passed over.
    for (const char* c : {"DUNG", "DUNG_QTY", "BAR_QTY"})
        if (QLineEdit* e = lineEdits.value(QString::fromLatin1(c)))
            connect(e, &QLineEdit::textEdited, this, [this] { m_bundleTyped = true; });
}

mw::SqlRequest TPBP0010F::ListSql(const Criteria& c) const {
    return ReceiptListSql(c);
}

mw::SqlRequest TPBP0010F::LinesSql(const DocKey& key) const {
    return ReceiptLinesSql(key.pubCode, key.date, key.num);
}

QList<grid::GridColumn> TPBP0010F::HeaderColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    QList<grid::GridColumn> cols{
        grid::MakeColumn("TRX_DATE", QStringLiteral("입고일자"), 80, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]건")),
        grid::MakeColumn("RCV_NUM", QStringLiteral("순번"), 50, c),
        grid::MakeColumn("PUB_NAME", QStringLiteral("출판사"), 120),
        grid::MakeColumn("TYPE_NAME", QStringLiteral("입고구분"), 80),
        grid::MakeColumn("BIND_NAME", QStringLiteral("제본소"), 120),
        grid::MakeColumn("COMP_YN", QStringLiteral("확정여부"), 60, c),
        grid::MakeColumn("TOT_QTY", QStringLiteral("합계부수"), 80, r, whole, SummaryKind::Sum,
                  QStringLiteral(",0")),
        grid::MakeColumn("COMMENTS", QStringLiteral("비고"), 200),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
    // Editing is switched off for each column, so the check box of COMP_YN only shows the state
    // and cannot change it.
    for (grid::GridColumn& g : cols) {
        if (g.fieldName == u"COMP_YN") g.editor = grid::EditorKind::CheckBox;
        g.editing = false;
    }
    return cols;
}

QList<grid::GridColumn> TPBP0010F::LineColumns() const {
    using grid::SummaryKind;
    const Qt::Alignment c = Qt::AlignHCenter, r = Qt::AlignRight;
    return {
        grid::MakeColumn("LINE_NUM", QStringLiteral("순번"), 50, c, {}, SummaryKind::Count,
                  QStringLiteral("[ ,0 ]")),
        grid::MakeColumn("BAR_CODE", QStringLiteral("바코드"), 110, c),
        grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 240),
        grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, r, copies),
        grid::MakeColumn("QTY", QStringLiteral("부수"), 70, r, copies, SummaryKind::Sum, QStringLiteral(",0")),
        grid::MakeColumn("DUNG_QTY", QStringLiteral("속당부수"), 70, r, whole),
        grid::MakeColumn("DUNG", QStringLiteral("덩이수"), 60, r, whole),
        grid::MakeColumn("BAR_QTY", QStringLiteral("바부수"), 60, r, whole),
        grid::MakeColumn("ETC", QStringLiteral("비고"), 150),
        grid::MakeColumn("USER_NAME", QStringLiteral("처리사원"), 80),
        grid::MakeColumn("MOD_DATE", QStringLiteral("처리일자"), 130),
    };
}

QHash<QString, QString> TPBP0010F::Masks() const {
    return {{QStringLiteral("TRX_DATE"), QStringLiteral("9999-99-99")}};
}

// The caller owns the dialog through the unique_ptr and so decides when it goes; the screen is
// handed over as its owner widget.
std::unique_ptr<docbase::THeaderDialog> TPBP0010F::CreateHeaderDialog() {
    return std::make_unique<TPBP0011F>(this);
}

QStringList TPBP0010F::LineDisplayFields() const {
    return {QStringLiteral("BAR_CODE"), QStringLiteral("BOOK_NAME"), QStringLiteral("USER_NAME")};
}

// The search is narrowed by the document's own inGb and publisher, taken from the key, and by the
// group of the logged-in user.
pattern::FindRequest TPBP0010F::BookLookup(const DocKey& key, const QString& text, bool barcode) const {
    return ReceiptBookRequest(key.inGb, LoginGrpCode, key.pubCode, text, barcode);
}

// A new line starts with the book's bundle size but no bundles and no copies. The flag is cleared
// last, so that typing left over from an earlier line cannot make applyBundles overwrite a
// quantity entered on this one.
void TPBP0010F::NewLineValues(const FoundBook& book) {
    setLineValue(QStringLiteral("DUNG_QTY"), book.bunchNum);
    setLineValue(QStringLiteral("DUNG"), 0);
    setLineValue(QStringLiteral("BAR_QTY"), 0);
    setLineValue(QStringLiteral("QTY"), 0);
    m_bundleTyped = false;
}

// A book without a bundle size (0 or less) needs that size first, so the cursor goes to DUNG_QTY.
// With a size of 20 it goes straight to DUNG.
QWidget* TPBP0010F::NewLineFocus(const FoundBook& book) {
    return lineEdits.value(book.bunchNum <= 0 ? QStringLiteral("DUNG_QTY") : QStringLiteral("DUNG"));
}

// QTY is replaced only after typing in a bundle field, so a quantity entered by hand survives
// merely passing through those fields. The flag is lowered at once, which makes a second call
// harmless: when LineFieldLeft has done the work, BeforeLineChecks changes nothing.
void TPBP0010F::applyBundles() {
    if (!m_bundleTyped) return;
    m_bundleTyped = false;
    setLineValue(QStringLiteral("QTY"), BundleQty(qr_main02.fieldByName(QStringLiteral("DUNG")).asFloat(),
                                                  qr_main02.fieldByName(QStringLiteral("DUNG_QTY")).asFloat(),
                                                  qr_main02.fieldByName(QStringLiteral("BAR_QTY")).asFloat()));
}

void TPBP0010F::LineFieldLeft(const QString& column) {
    if (column == u"DUNG" || column == u"DUNG_QTY" || column == u"BAR_QTY") applyBundles();
}

// Catches a bundle field that was typed in but not yet left, so that the checks see the copies it
// leads to.
void TPBP0010F::BeforeLineChecks() {
    applyBundles();
}

// Refuses negative numbers only; a quantity or price of 0 passes. An empty result means the line
// is accepted, and focus is written only together with a refusal.
QString TPBP0010F::LineEntryRefusal(QLineEdit** focus) {
    if (qr_main02.fieldByName(QStringLiteral("QTY")).asFloat() < 0) {
        *focus = lineEdits.value(QStringLiteral("QTY"));
        return docbase::texts::qtyCheck;
    }
    if (qr_main02.fieldByName(QStringLiteral("PRICE")).asFloat() < 0) {
        *focus = lineEdits.value(QStringLiteral("PRICE"));
        return t::checkPrice;
    }
    return {};
}

void TPBP0010F::BeforeLinePost() {
    auto& d = qr_main02;
    // These three are set for new lines only, so an edited line keeps the values it was stored
    // with.
    if (d.state() == mw::DatasetState::Insert) {
        d.fieldByName(QStringLiteral("IN_GB")).setValue(currentKey().inGb);
        d.fieldByName(QStringLiteral("TAX_YN")).setValue(QStringLiteral("N"));
        d.fieldByName(QStringLiteral("CNF_YN")).setValue(QStringLiteral("N"));
    }
    // Tax and amount are set on every post, for edits too, so AMT cannot drift from its factors:
    // 10 copies at 12000 give 120000.
    d.fieldByName(QStringLiteral("TAX_AMT")).setValue(0);
    d.fieldByName(QStringLiteral("AMT"))
        .setValue(d.fieldByName(QStringLiteral("QTY")).asFloat() * d.fieldByName(QStringLiteral("PRICE")).asFloat());
}

void TPBP0010F::FormShowMember() {
    // Publisher users see their own publisher, which they cannot change.
    if (LoginDistYn != u"Y") {
        pn_pub_name->setVisible(true);
        edt_pub_name->setEnabled(false);
    }
    // Hidden for staff and publisher users alike, as it stands outside the condition above.
    act_sel_unconfirm->setVisible(false);
}

QString TPBP0010F::InitialWarehouse(bool* locked) const {
    // Staff work on the firm's own warehouse; publisher users start on theirs and may switch.
    const bool staff = LoginDistYn == u"Y";
    *locked = staff;
    return staff ? QStringLiteral("1") : QStringLiteral("2");
}

DX_REGISTER_SCREEN(TPBP0010F)

} // namespace dx
