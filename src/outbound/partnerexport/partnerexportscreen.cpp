/*
 * Loads an order workbook into a grid, shows which books were matched in the partner's database
 * and saves the orders there. The screen opens its partner session on first show and closes it
 * with the window. A load goes from the chosen file through ReadOrders and FillLines into
 * qr_lines, which the grid displays through a model. Saving reads the same qr_lines, refuses while
 * any line lacks a book, and empties them after success. The reading and writing rules are in
 * partnerorders; this class handles the order of steps, the filters and the messages.
 */
#include "outbound/partnerexport/partnerexportscreen.h"

#include "bases/batchscreen/batchscreen.h"
#include "bases/pattern/keypreview.h"
#include "core/common.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/settings.h"
#include "core/workingpopup.h"
#include "outbound/importgrid.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/workbook/workbookreader.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace t = partnerorders::texts;
using outbound::ImportColumn;

namespace {
} // namespace

TPBP9000F::TPBP9000F(QWidget* parent) : QWidget(parent) {
    // Closing the window deletes it, so closeEvent and the destructor both run for each screen
    // that is closed.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("PBP9000F"));
    setWindowTitle(t::caption);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    ToolButton1 = outbound::ToolButton(bar, "ToolButton1", QStringLiteral("엑셀파일"));
    btn_post = outbound::ToolButton(bar, "btn_post", QStringLiteral("저장"));
    btn_excel = outbound::ToolButton(bar, "btn_excel", QStringLiteral("엑셀"));
    btn_close = outbound::ToolButton(bar, "btn_close", QStringLiteral("닫기"));
    barLayout->addStretch();

    auto* fields = new QWidget(this);
    auto* fl = new QHBoxLayout(fields);
    edt_pub_name = new QLineEdit(t::publisher, fields);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_pub_name->setEnabled(false);
    fl->addWidget(new QLabel(QStringLiteral("출판사"), fields));
    fl->addWidget(edt_pub_name);
    fl->addStretch();

    // The dataset receives its fields before the model and the columns refer to it by field name.
    partnerorders::OpenLines(qr_lines);
    gr_main = new grid::Grid(this);
    gr_main->setObjectName(QStringLiteral("gr_main"));
    view = gr_main->view();
    view->setModel(new mw::DatasetModel(&qr_lines, this));
    view->horizontalHeader()->setSectionsMovable(false);
    QList<grid::GridColumn> cols;
    cols << ImportColumn("DORD_NO", QStringLiteral("주문번호"), 120)
         << outbound::MatchColumn("BOOK_YN", QStringLiteral("도서매칭"))
         << ImportColumn("BAR_CODE", QStringLiteral("바코드"), 110)
         << ImportColumn("BOOK_NAME", QStringLiteral("도서명"), 200)
         << ImportColumn("PRICE", QStringLiteral("정가"), 70, true)
         << ImportColumn("QTY", QStringLiteral("부수"), 60, true)
         << ImportColumn("ORD_TAK_NAME", QStringLiteral("수령인"), 80)
         << ImportColumn("ORD_TAK_HP", QStringLiteral("핸드폰"), 100)
         << ImportColumn("ORD_TAK_TEL", QStringLiteral("전화번호"), 100)
         << ImportColumn("ORD_TAK_POST", QStringLiteral("우편번호"), 70)
         << ImportColumn("ORD_BIGO", QStringLiteral("주소"), 260);
    // The footers are written into the column list, so this has to come before setColumns hands
    // the list to the view.
    outbound::ImportFooters(cols, QStringLiteral("DORD_NO"), {QStringLiteral("QTY")});
    view->setColumns(cols);
    view->setFooterVisible(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(fields);
    layout->addWidget(gr_main, 1);

    connect(ToolButton1, &QToolButton::clicked, this, Guard([this] { ToolButton1Click(); }));
    connect(btn_post, &QToolButton::clicked, this, Guard([this] { btn_postClick(); }));
    connect(btn_excel, &QToolButton::clicked, this, Guard([this] { btn_excelClick(); }));
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });
    // Enter saves and Escape closes from anywhere in the screen. The keys go through click(), so a
    // disabled button ignores its key too. Returning true marks the key as handled, and other keys
    // go on to the focused widget.
    new pattern::KeyPreview(this, [this](QKeyEvent* e) {
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            btn_post->click();
            return true;
        }
        if (e->key() == Qt::Key_Escape) {
            btn_close->click();
            return true;
        }
        return false;
    });
}

// The member qr_lines is destroyed before the QWidget base deletes the child widgets. Detaching
// the model here keeps the view from reading a dataset that no longer exists.
TPBP9000F::~TPBP9000F() {
    view->setModel(nullptr);
}

void TPBP9000F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_shown) return;
    // Set before the attempt, so a failed connection is not tried again at each later show. If
    // reopen throws, m_connected stays false.
    m_shown = true;
    Guarded([this] { m_connected = session.reopen(partnerorders::ConfigFrom(AppSettings())); });
}

void TPBP9000F::closeEvent(QCloseEvent* event) {
    // Closing the session also rolls back whatever was not committed.
    session.close();
    m_connected = false;
    QWidget::closeEvent(event);
}

void TPBP9000F::ToolButton1Click() {
    const QString path = batchbase::ChooseUploadFile(this);
    if (path.isEmpty()) return;
    // The connection is needed even to read a file, because each line is checked against the
    // partner's book table.
    if (!m_connected) {
        ShowMsgBox(t::notConnected, MsgInformation);
        return;
    }
    LoadOrderFile(path);
}

// Old lines and filters go first, so a file that cannot be read leaves an empty grid and not the
// previous file's orders. A filter left from an earlier load would also hide matched lines of the
// new one.
void TPBP9000F::LoadOrderFile(const QString& path) {
    partnerorders::OpenLines(qr_lines);
    view->clearFilters();
    const workbook::Sheet sheet = workbook::ReadActiveSheet(path);
    partnerorders::ReadResult read;
    {
        // The inner block ends the popup before a message box opens.
        const WorkingPopup working(WorkingPopup::NoBar);
        read = partnerorders::ReadOrders(session.database(), sheet, partnerorders::ConfigFrom(AppSettings()).pubCode);
    }
    // Sheet rows count from 1, so 0 means no bad row. One bad quantity refuses the whole file.
    if (read.badRow > 0) {
        ShowMsgBox(t::readError(read.badOrder), MsgError, t::badRow.arg(read.badRow));
        return;
    }
    partnerorders::FillLines(qr_lines, read.lines);
    // Lines without a book are loaded as well, and the filter then shows just those, so the user
    // sees what is missing.
    if (read.missing > 0) {
        view->setFilterValues(view->columnIndex(QStringLiteral("BOOK_YN")), {QStringLiteral("N")});
        ShowMsgBox(t::booksMissing, MsgInformation);
    }
}

void TPBP9000F::btn_postClick() {
    // The filter is removed first because FirstMissing returns an index into all rows, which is
    // then used as the row to focus.
    view->clearFilters();
    if (qr_lines.isEmpty()) {
        ShowMsgBox(t::noLines, MsgInformation);
        return;
    }
    if (const int row = partnerorders::FirstMissing(qr_lines); row >= 0) {
        ShowMsgBox(t::bookMissingSave, MsgInformation);
        view->setFocusedRow(row);
        return;
    }
    if (!AskYes(t::askSave)) return;
    partnerorders::SaveResult r;
    {
        const WorkingPopup working(WorkingPopup::WithBar);
        r = partnerorders::SaveOrders(session.database(), qr_lines, partnerorders::ConfigFrom(AppSettings()),
                                      QTime::currentTime(), [](int done, int total) { SetWorkingProgress(done, total); });
    }
    // SaveOrders has undone its work when ok is false. The lines stay in the grid, so the user can
    // try again.
    if (!r.ok) {
        ShowMsgBox(t::saveError, MsgInformation, r.detail);
        return;
    }
    ShowMsgBox(t::saved, MsgInformation);
    // Emptying the lines keeps a second press of the button from writing the same orders again.
    partnerorders::OpenLines(qr_lines);
}

void TPBP9000F::btn_excelClick() {
    if (qr_lines.isEmpty()) return;
    if (!AskYes(t::askExcel)) return;
    UnboundGridToExcel(view);
}

DX_REGISTER_SCREEN(TPBP9000F)

} // namespace dx
