/*
 * Edits one publisher's bill for one month, with the daily figures in a read-only grid below it.
 * The constructor lays out the charges from a table and registers a number edit per field; these
 * edits are the working copy while the user types. Typing in one runs a recalculation that reads
 * the edits and writes the item amounts, then the totals, back into them. Before posting, the same
 * sums are made again on the dataset row. ShareKey carries the month, the publisher's name and the
 * query values, so it must be set before the editors are prepared.
 */
#include "billing/billeditdialog.h"

#include "billing/billingtexts.h"
#include "billing/billrules.h"
#include "billing/billsql.h"
#include "core/common.h"
#include "core/helpers.h"
#include "core/session.h"
#include "core/typednumber.h"
#include "platform/formatfloat.h"
#include "platform/grid/grid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace dx {

using namespace pattern;
namespace bt = billing::texts;

namespace {

// One line of a charge box. A null field name leaves its cell empty, and a non-null rate also
// makes the amount read-only: CH_KP_AMT is typed, while CH_KP_OV_AMT follows from CH_KP_OVER and
// CH_KP_OV_QTY.
struct EditRow {
    const char16_t* caption;
    const char* rate;    // null: a typed value or amount only
    const char* qty;
    const char* amount;
};

struct EditBox {
    const char16_t* caption;
    QList<EditRow> rows;
};

// The constructor picks the boxes by position (0 to 4), so a box inserted or moved here changes
// what lands in which column of the dialog. The table is built once and holds pointers to string
// literals, which stay valid for the whole run.
const QList<EditBox>& EditBoxes() {
    static const QList<EditBox> boxes = {
        {u"보관수수료",
         {{u"기본부수", nullptr, "CH_KP_QTY", nullptr}, {u"기본금액", nullptr, nullptr, "CH_KP_AMT"},
          {u"추가당금액", "CH_KP_OVER", "CH_KP_OV_QTY", "CH_KP_OV_AMT"}}},
        {u"관리대행료",
         {{u"기본부수", nullptr, "CH_MT_QTY", nullptr}, {u"기본금액", nullptr, nullptr, "CH_MT_AMT"},
          {u"추가당금액", "CH_MT_OVER", "CH_MT_OV_QTY", "CH_MT_OV_AMT"},
          {u"직송당금액", "CH_MT_JIK", "CH_MT_JIK_QTY", "CH_MT_JIK_AMT"},
          {u"종당금액", "CH_MT_JONG", "CH_MT_JONG_QTY", "CH_MT_JONG_AMT"},
          {u"본사수거금액", "CH_MT_SUGEO", "CH_MT_SUGEO_QTY", "CH_MT_SUGEO_AMT"}}},
        {u"반품관리수수료",
         {{u"종당금액", "CH_BP_JONG", "CH_BP_JONG_QTY", "CH_BP_JONG_AMT"},
          {u"권당금액", "CH_BP_QTY", "CH_BP_QTY_QTY", "CH_BP_QTY_AMT"},
          {u"시내권당금액", "CH_BP_JIKJUB", "CH_BP_JIKJUB_QTY", "CH_BP_JIKJUB_AMT"},
          {u"지방덩이당금액", "CH_BP_JIBANG", "CH_BP_JIBANG_QTY", "CH_BP_JIBANG_AMT"},
          {u"재생권당금액", "CH_BP_JAESENG", "CH_BP_JAESENG_QTY", "CH_BP_JAESENG_AMT"},
          {u"폐기권당금액", "CH_ET_PAEGI", "CH_ET_PAEGI_QTY", "CH_ET_PAEGI_AMT"}}},
        {u"기타소요비",
         {{u"명세서장당금액", "CH_ET_MYUNG", "CH_ET_MYUNG_QTY", "CH_ET_MYUNG_AMT"},
          {u"댐지덩이당금액", "CH_ET_DAEMJI", "CH_ET_DAEMJI_QTY", "CH_ET_DAEMJI_AMT"},
          {u"박스덩이당금액 대", "CH_ET_BOX1", "CH_ET_BOX1_QTY", "CH_ET_BOX1_AMT"},
          {u"중", "CH_ET_BOX2", "CH_ET_BOX2_QTY", "CH_ET_BOX2_AMT"},
          {u"소", "CH_ET_BOX3", "CH_ET_BOX3_QTY", "CH_ET_BOX3_AMT"},
          {u"극소", "CH_ET_BOX4", "CH_ET_BOX4_QTY", "CH_ET_BOX4_AMT"},
          {u"라벨장당금액", "CH_ET_LABEL", "CH_ET_LABEL_QTY", "CH_ET_LABEL_AMT"},
          {u"루마권당금액", "CH_ET_LUMARIS", "CH_ET_LUMARIS_QTY", "CH_ET_LUMARIS_AMT"},
          {u"랩핑권당금액", "CH_BP_RAPPING", "CH_BP_RAPPING_QTY", "CH_BP_RAPPING_AMT"},
          {u"프로그램비", nullptr, nullptr, "CH_PROGRAM"}}},
        {u"발송비",
         {{u"택배", nullptr, "CH_TAKBAE", "CH_TAKBAE_AMT"},
          {u"용차,퀵", nullptr, "CH_YOUNG", "CH_YOUNG_AMT"},
          {u"화물", nullptr, "CH_HWAMUL", "CH_HWAMUL_AMT"}}},
    };
    return boxes;
}

// The dialog's numbers: whole numbers grouped by thousands. A rate keeps the decimals it has
// (the extra storage is billed in hundredths of a won): shown whole, it would be saved whole.
const QString kWhole = QStringLiteral(",0.;-,0.");
const QString kRate = QStringLiteral(",0.##;-,0.##");

// The widest value each kind of edit must show whole.
const QString kWidestRate = QStringLiteral("99,999.99");
const QString kWidestQty = QStringLiteral("9,999,999");
const QString kWidestAmount = QStringLiteral("-999,999,999");
const QString kWidestTotal = QStringLiteral("-9,999,999,999");

// A line edit as wide as its widest value in the font it has when laid out, so a value is never
// cut at the dialog's natural size.
class FittedEdit : public QLineEdit {
public:
    // The widest text is kept, not a pixel width, so each size request measures it again in the
    // current font.
    FittedEdit(QWidget* parent, QString widest) : QLineEdit(parent), m_widest(std::move(widest)) {}
    QSize sizeHint() const override { return fitted(QLineEdit::sizeHint()); }
    QSize minimumSizeHint() const override { return fitted(QLineEdit::minimumSizeHint()); }

private:
    // Replaces only the width of the base hint; the height stays the one QLineEdit worked out.
    // Both hints go through here, so a tight layout can't shrink the edit below its widest value
    // either.
    QSize fitted(QSize base) const {
        // The style may set the font only when the widget is polished; measured earlier, the text
        // could get the width of another font.
        ensurePolished();
        QStyleOptionFrame opt;
        initStyleOption(&opt);
        const QMargins m = textMargins();
        // Inside its frame a line edit keeps 2 pixels on either side and one for the cursor.
        const QSize text(fontMetrics().horizontalAdvance(m_widest) + 2 * 2 + 1 + m.left() + m.right(),
                         fontMetrics().height());
        // The style adds its own frame to the text size, so the frame width is not counted in the
        // sum above.
        return {style()->sizeFromContents(QStyle::CT_LineEdit, &opt, text, this).width(), base.height()};
    }
    QString m_widest;
};

// The daily grid: the day, the counts summed under the grid, the stock and its worth averaged.
grid::GridColumn dayColumn(const char* field, const char16_t* caption, const QString& footer, bool average = false) {
    grid::GridColumn c = grid::MakeColumn(field, QString::fromUtf16(caption), 60, Qt::AlignRight, kWhole);
    c.headerAlignment = Qt::AlignCenter;
    c.widest = average ? QStringLiteral("999,999") : QStringLiteral("99,999");
    // For a summed column the footer string is the format of the grid's own sum; for an averaged
    // one it is the finished text, shown as it stands because the kind is None.
    c.footer.append({average ? grid::SummaryKind::None : grid::SummaryKind::Sum, footer, {}});
    return c;
}

// The three averages come in as formatted text, so the columns have to be built and set anew
// whenever the days change.
QList<grid::GridColumn> DayColumns(const QString& goodAverage, const QString& returnedAverage, const QString& worthAverage) {
    grid::GridColumn day = grid::MakeColumn("DTRX_DATE", QStringLiteral("일자"), 80, Qt::AlignHCenter);
    day.headerAlignment = Qt::AlignCenter;
    day.widest = QStringLiteral("2026.12.31");
    day.footer.append({grid::SummaryKind::None, QStringLiteral("합 계"), {}});
    const QString sum = QStringLiteral(",0");
    QList<grid::GridColumn> c{day,
                              dayColumn("TOT_CHUL", u"출고계", sum),
                              dayColumn("CHULGO_H", u"일반출고", sum),
                              dayColumn("JIKSONG_H", u"직송출고", sum),
                              dayColumn("CH_ETC_H", u"비청구", sum),
                              dayColumn("STOCK_A_H", u"정품재고", goodAverage, true),
                              dayColumn("STOCK_B_H", u"반품재고", returnedAverage, true),
                              dayColumn("BL_MYUNG", u"명세서", sum),
                              dayColumn("BL_DAEMJI", u"댐지", sum),
                              dayColumn("BP_DNTN_H", u"시내반품", sum),
                              dayColumn("BP_GENE_H", u"반품입고", sum),
                              dayColumn("JAESENG", u"재생", sum),
                              dayColumn("DELIVERY", u"택배", sum),
                              dayColumn("SUGEO_IBGO", u"수거", sum)};
    // The worth of the stock runs to ten digits, so the sample width that dayColumn gives an
    // average (999,999) is replaced before the column is added.
    grid::GridColumn worth = dayColumn("STOCK_HAP_AMT", u"재고금액", worthAverage, true);
    worth.widest = QStringLiteral("9,999,999,999");
    c << worth;
    for (const auto& [f, cap] : {std::pair{"BL_BOX1", u"박스1"}, std::pair{"BL_BOX2", u"박스2"},
                                 std::pair{"BL_BOX3", u"박스3"}, std::pair{"BL_BOX4", u"박스4"}})
        c << dayColumn(f, cap, sum);
    return c;
}

// Lays out one box with the caption, rate, quantity and amount in grid columns 0 to 3, so the
// figures line up even where a row has gaps. The edits come from the callback, which also binds
// and registers them; a field added to the table therefore needs no further wiring here.
QGroupBox* chargeBox(const EditBox& box, QWidget* parent,
                     const std::function<QLineEdit*(QWidget*, const char*, bool rate, bool computed)>& number) {
    auto* group = new QGroupBox(QString::fromUtf16(box.caption), parent);
    auto* g = new QGridLayout(group);
    int line = 0;
    for (const EditRow& r : box.rows) {
        g->addWidget(new QLabel(QString::fromUtf16(r.caption), group), line, 0);
        if (r.rate) g->addWidget(number(group, r.rate, true, false), line, 1);
        if (r.qty) g->addWidget(number(group, r.qty, false, false), line, 2);
        // The amount of a rate is computed; the others are typed.
        if (r.amount) g->addWidget(number(group, r.amount, false, r.rate != nullptr), line, 3);
        ++line;
    }
    return group;
}

} // namespace

TPDP0021F::TPDP0021F(QWidget* owner) : TEditDialog(owner) {
    setObjectName(QStringLiteral("TPDP0021F"));
    auto* page = new QVBoxLayout(body());
    auto* head = new QHBoxLayout;
    edt_pub_name = new FittedEdit(body(), QString(15, QChar(u'가')));
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    // The name and the month are filled from ShareKey in PrepareEditors and not bound to the row,
    // so they are for display only.
    edt_pub_name->setEnabled(false);
    edt_clos_mont = new FittedEdit(body(), QStringLiteral("0000-00"));
    edt_clos_mont->setObjectName(QStringLiteral("edt_clos_mont"));
    edt_clos_mont->setEnabled(false);
    chk_vat = new QCheckBox(QString::fromUtf16(bt::vatExcluded), body());
    chk_vat->setObjectName(QStringLiteral("chk_vat"));
    head->addWidget(new QLabel(QStringLiteral("출판사"), body()));
    head->addWidget(edt_pub_name);
    head->addSpacing(12);
    head->addWidget(new QLabel(QStringLiteral("청구년월"), body()));
    head->addWidget(edt_clos_mont);
    head->addSpacing(12);
    head->addWidget(chk_vat);
    head->addStretch();
    page->addLayout(head);

    // Makes the edit for one numeric field, binds it to the row and enters it in m_editors,
    // through which Number and SetNumber find it. With computed set the edit is read-only and
    // starts no recalculation of its own.
    auto number = [this](QWidget* parent, const char* field, bool rate, bool computed) -> QLineEdit* {
        const QString f = QString::fromLatin1(field);
        const bool total = f == u"CH_HAP_AMT" || f == u"CH_VAT_AMT" || f == u"CH_TOT_AMT" || f == u"CH_MISU_AMT" ||
                           f == u"CH_TOT_SUM";
        // The three shipping counts lack the _QTY ending and are named one by one. The rate
        // CH_BP_QTY has that ending too and matches here, which is why the width below tests for a
        // rate first.
        const bool quantity = f.endsWith(QStringLiteral("_QTY")) || f == u"CH_TAKBAE" || f == u"CH_YOUNG" ||
                              f == u"CH_HWAMUL";
        auto* e = new FittedEdit(parent, rate ? kWidestRate : quantity ? kWidestQty : total ? kWidestTotal : kWidestAmount);
        e->setObjectName(QStringLiteral("edt_") + f.toLower());
        e->setAlignment(Qt::AlignRight);
        e->setReadOnly(computed);
        // Tab walks through what can be typed; a computed amount is only clicked into (to copy it).
        if (computed) e->setFocusPolicy(Qt::ClickFocus);
        BindNumber(e, f, rate ? 2 : 0);
        m_editors.insert(f, e);
        // Remembered so that PrepareEditors can show the rates again with their decimals.
        if (rate) m_rates << f;
        if (!computed) {
            // textEdited is sent for the user's typing and not for setText, so the values that
            // Recompute writes into other edits don't start it again.
            connect(e, &QLineEdit::textEdited, this, [this] { Recompute(); });
            // A typed value shows as the computed ones do once the user leaves it.
            connect(e, &QLineEdit::editingFinished, this, [e, rate] {
                // Text that can't be read as a number is left as typed. Otherwise 1234.5 in a rate
                // becomes 1,234.5, and 1234 in a quantity becomes 1,234.
                if (const std::optional<double> v = ParseTypedNumber(e->text()))
                    e->setText(FormatFloat(rate ? kRate : kWhole, *v));
            });
        }
        return e;
    };
    // Qt's default tab order is the order of creation, so the sequence of the chargeBox calls
    // below also decides how Tab moves from box to box.
    const QList<EditBox>& boxes = EditBoxes();
    auto* charges = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    auto* middle = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    // Storage, handling and shipping; returns, the other charge and the totals; the other costs.
    left->addWidget(chargeBox(boxes[0], body(), number));
    left->addWidget(chargeBox(boxes[1], body(), number));
    left->addWidget(chargeBox(boxes[4], body(), number));
    left->addStretch();
    middle->addWidget(chargeBox(boxes[2], body(), number));
    auto* other = new QGroupBox(body());
    auto* og = new QGridLayout(other);
    auto* memo = new QLineEdit(other);
    memo->setObjectName(QStringLiteral("edt_ch_other_memo"));
    og->addWidget(new QLabel(QStringLiteral("별도기록사항명"), other), 0, 0);
    og->addWidget(memo, 0, 1);
    og->addWidget(new QLabel(QStringLiteral("금액"), other), 1, 0);
    og->addWidget(number(other, "CH_OTHER_AMT", false, false), 1, 1, Qt::AlignRight);
    // The memo is text: it is bound directly and stays out of m_editors, so the recalculation
    // never sees it.
    Bind(memo, QStringLiteral("CH_OTHER_MEMO"));
    middle->addWidget(other);
    auto* totals = new QGroupBox(QStringLiteral("청구합계"), body());
    auto* tg = new QGridLayout(totals);
    int t = 0;
    for (const auto& [f, cap] : QList<QPair<const char*, const char16_t*>>{{"CH_HAP_AMT", u"당월합계"},
                                                                          {"CH_VAT_AMT", u"부가세"},
                                                                          {"CH_TOT_AMT", u"당월총계"},
                                                                          {"CH_MISU_AMT", u"전월미수"},
                                                                          {"CH_TOT_SUM", u"청구합계(미수포함)"}}) {
        tg->addWidget(new QLabel(QString::fromUtf16(cap), totals), t, 0);
        // All five are read-only, but CH_MISU_AMT is an input: Recompute reads last month's unpaid
        // amount and writes the other four.
        tg->addWidget(number(totals, f, false, true), t++, 1);
    }
    middle->addWidget(totals);
    middle->addStretch();
    right->addWidget(chargeBox(boxes[3], body(), number));
    right->addStretch();
    charges->addLayout(left);
    charges->addLayout(middle);
    charges->addLayout(right);
    page->addLayout(charges);
    // The fourth box size is carried but not offered: its line is hidden with its caption.
    for (const char* f : {"CH_ET_BOX4", "CH_ET_BOX4_QTY", "CH_ET_BOX4_AMT"}) {
        // The lookup can't be null, since all three fields stand in the EditBoxes table. Hidden
        // edits stay in m_editors, so Number and SetNumber go on using them as they do the visible
        // ones.
        QLineEdit* e = m_editors.value(QString::fromLatin1(f));
        // The cast holds because chargeBox gives each group a QGridLayout and makes the edits
        // children of that group.
        auto* g = static_cast<QGridLayout*>(e->parentWidget()->layout());
        int row = 0, column = 0, rows = 0, columns = 0;
        g->getItemPosition(g->indexOf(e), &row, &column, &rows, &columns);
        if (QLayoutItem* caption = g->itemAtPosition(row, 0); caption && caption->widget()) caption->widget()->hide();
        e->hide();
    }

    auto* daily = new QGroupBox(QStringLiteral("일일현황"), body());
    auto* dl = new QVBoxLayout(daily);
    gr_main01 = new grid::Grid(daily);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    grid::GridView* v = gr_main01->view();
    v->setObjectName(QStringLiteral("gr_main01DBTableView1"));
    v->setEditingAllowed(false);
    v->horizontalHeader()->setSectionsMovable(false);
    if (CommonObj) CommonObj->SetDefaultGridStyle(gr_main01);
    // Zero averages stand in the footers until LoadDays has read the days and sets the columns
    // again.
    v->setColumns(DayColumns(QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("0")));
    v->setFooterVisible(true);
    // About ten days in view under the header, above the footer.
    gr_main01->setMinimumHeight(12 * 26 + 20);
    dl->addWidget(gr_main01);
    // The stretch of 1 gives extra height to the daily grid and leaves the charges at their
    // natural size.
    page->addWidget(daily, 1);
}

// Tokens 1 and 2 of the key choose the bill row, token 1 being the month. LoadDays and
// PrepareEditors rely on the same positions, so a change to the key's layout must reach all three.
mw::SqlRequest TPDP0021F::LoadSql(const QString& shareKey) const {
    return billing::BillRowSql(GetToken(shareKey, 1), GetToken(shareKey, 2));
}

QString TPDP0021F::InsertCaption() const {
    return QString::fromUtf16(bt::billEditCaption);
}

QString TPDP0021F::EditCaption() const {
    return QString::fromUtf16(bt::billEditCaption);
}

QString TPDP0021F::SavedKey() const {
    return qr_main01().value(QStringLiteral("PUB_CODE")).toString();
}

// Runs on edits that already hold the row's values, since it reads the rates back from their text.
// The tax box is cleared each time, so it does not carry over from the bill edited before.
void TPDP0021F::PrepareEditors() {
    edt_pub_name->setText(GetToken(ShareKey, 3));
    // The month comes without a day, so 01 is added to make a full date and cut off again after
    // formatting: 202603 becomes 20260301, then 2026-03-01, then 2026-03.
    edt_clos_mont->setText(FormatYmdSep(GetToken(ShareKey, 1) + QStringLiteral("01"), QStringLiteral("-")).left(7));
    chk_vat->setChecked(false);
    for (const QString& f : m_rates)
        if (QLineEdit* e = m_editors.value(f))
            e->setText(FormatFloat(kRate, ParseTypedNumber(e->text()).value_or(0)));
    qr_main01().setFieldTag(QStringLiteral("CRE_DATE"), 1);
    qr_main01().setFieldTag(QStringLiteral("CRE_EMP"), 1);
    LoadDays();
}

// Fills the daily grid for the bill in ShareKey and works out the three averaged footers. Without
// a dataset service it leaves the grid as the constructor set it.
void TPDP0021F::LoadDays() {
    if (!PatternServices().newDataset) return;
    m_days = PatternServices().newDataset();
    m_days->open(billing::BillDaysSql(GetToken(ShareKey, 1), GetToken(ShareKey, 2), GetToken(ShareKey, 4),
                                      GetToken(ShareKey, 5)));
    grid::GridView* v = gr_main01->view();
    v->setModel(m_days->model());
    // The stock columns' footers: the average of the days, half to even (0 without a sum).
    const int n = m_days->recordCount();
    std::int64_t a = 0, b = 0, w = 0;
    // The values are read through the dataset's current row, so the loop moves it; it is put back
    // on the first day once the footers are set.
    for (int i = 0; i < n; ++i) {
        m_days->setCurrentRow(i);
        // Each day is rounded to a whole number before it is added, so the sums are exact
        // integers.
        a += std::llround(m_days->value(QStringLiteral("STOCK_A_H")).toDouble());
        b += std::llround(m_days->value(QStringLiteral("STOCK_B_H")).toDouble());
        w += std::llround(m_days->value(QStringLiteral("STOCK_HAP_AMT")).toDouble());
    }
    const auto average = [n](std::int64_t sum) {
        // The test for n == 0 comes first, so no average is asked for over zero days.
        return FormatFloat(QStringLiteral("#,##0"), n == 0 || sum == 0 ? 0.0 : double(billing::AverageHalfEven(sum, n)));
    };
    v->setColumns(DayColumns(average(a), average(b), average(w)));
    v->setFooterVisible(true);
    if (n > 0) m_days->setCurrentRow(0);
    PatternServices().setEmptyGridLook(v, n == 0);
}

QWidget* TPDP0021F::FirstEditor() const {
    return editorOf(QStringLiteral("CH_KP_QTY"));
}

// Reads the edit when the field has one, so a value just typed counts at once; empty or unreadable
// text counts as 0. A field without an edit in this dialog, such as CH_ET_END_CHULGO_Q, is taken
// from the row instead.
double TPDP0021F::Number(const QString& field) const {
    if (QLineEdit* e = m_editors.value(field)) return ParseTypedNumber(e->text()).value_or(0);
    return qr_main01().value(field).toDouble();
}

// Changes the screen only, and does nothing for a field without an edit; BeforePost is what writes
// computed values to the row.
void TPDP0021F::SetNumber(const QString& field, std::int64_t value) {
    if (QLineEdit* e = m_editors.value(field)) e->setText(FormatFloat(kWhole, double(value)));
}

// Brings the computed edits up to date with the typed ones. Item amounts come first, because the
// totals below read them back through Number; in the other order the totals would lag one
// keystroke behind.
void TPDP0021F::Recompute() {
    if (m_recomputing) return;
    m_recomputing = true;
    // Amounts outside kItemPairs are not touched here, so what the user typed for them goes into
    // the sum as it stands.
    for (const billing::ItemPair& p : billing::kItemPairs)
        SetNumber(QString::fromLatin1(p.amount),
                  billing::ItemAmount(Number(QString::fromLatin1(p.rate)), Number(QString::fromLatin1(p.qty))));
    // The loop takes its bound from this array, so its size and the entries of kSumAmounts have to
    // change together, here and in BeforePost.
    std::array<std::int64_t, 27> amounts{};
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = std::llround(Number(QString::fromLatin1(billing::kSumAmounts[i])));
    // The unpaid amount is passed apart from the summed amounts, as ComputeTotals takes it as an
    // input of its own.
    const billing::BillTotals t =
        billing::ComputeTotals(amounts, std::llround(Number(QStringLiteral("CH_MISU_AMT"))), chk_vat->isChecked());
    SetNumber(QStringLiteral("CH_HAP_AMT"), t.hap);
    SetNumber(QStringLiteral("CH_VAT_AMT"), t.vat);
    SetNumber(QStringLiteral("CH_TOT_AMT"), t.tot);
    SetNumber(QStringLiteral("CH_TOT_SUM"), t.totSum);
    m_recomputing = false;
}

// Refuses to save a bill older than the previous month. The month is asked for when the check
// runs, so a dialog left open over a month's end is judged by the value at that time.
QList<CheckStep> TPDP0021F::Checks() const {
    return {CheckStep::Refuse(
        [this] {
            const QString previous = PatternServices().getSqlValue(billing::PreviousMonthSql());
            // The comparison is of text, which puts months in order as long as both are written
            // with the same number of digits: 202512 comes before 202601. The previous month
            // itself is not refused.
            return qr_main01().value(QStringLiteral("CLOS_MONT")).toString() < previous;
        },
        QString::fromUtf16(bt::tooOld), nullptr)};
}

// Mirrors Recompute, with the dataset row in place of the edits, so a rule changed in one must be
// changed in the other or the saved bill will differ from the one on screen.
void TPDP0021F::BeforePost() {
    // The totals again from the row as it is posted, with the tax box as it stands now.
    PatternDataset& d = qr_main01();
    // The item amounts are stored first, because the sum below reads them from the row again.
    for (const billing::ItemPair& p : billing::kItemPairs)
        d.setValue(QString::fromLatin1(p.amount),
                   qlonglong(billing::ItemAmount(d.value(QString::fromLatin1(p.rate)).toDouble(),
                                                 d.value(QString::fromLatin1(p.qty)).toDouble())));
    std::array<std::int64_t, 27> amounts{};
    for (size_t i = 0; i < amounts.size(); ++i)
        amounts[i] = std::llround(d.value(QString::fromLatin1(billing::kSumAmounts[i])).toDouble());
    const billing::BillTotals t = billing::ComputeTotals(
        amounts, std::llround(d.value(QStringLiteral("CH_MISU_AMT")).toDouble()), chk_vat->isChecked());
    // std::int64_t is long on some platforms, a type QVariant has no exact constructor for;
    // qlonglong is accepted on all of them.
    d.setValue(QStringLiteral("CH_HAP_AMT"), qlonglong(t.hap));
    d.setValue(QStringLiteral("CH_VAT_AMT"), qlonglong(t.vat));
    d.setValue(QStringLiteral("CH_TOT_AMT"), qlonglong(t.tot));
    d.setValue(QStringLiteral("CH_TOT_SUM"), qlonglong(t.totSum));
    // Set at each post, so the row carries the user who saved it last.
    d.setValue(QStringLiteral("MOD_EMP"), LoginUserId);
}

} // namespace dx
