/*
 * Builds the screen that writes a publisher's daily status text, or its returns as text or
 * workbook, into a chosen folder and mails the file. Both send buttons run CommonChecks first,
 * then produce the file, keep its path in m_lastFile and pass it to Send, which picks the mail
 * route. The text route reads its lines straight through DMF->Request1, while the workbook route
 * first fills m_data through OpenReturns, because the hidden grid bound to that dataset is what
 * gets exported. A failed write or folder creation is thrown and travels up to the Guarded call
 * around the button's handler.
 */
#include "dayoutbound/statussendscreen.h"

#include "bases/pattern/lookupfield.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dmf.h"
#include "core/excelexport.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/loginini.h"
#include "core/registry.h"
#include "core/session.h"
#include "dayoutbound/dayouttexts.h"
#include "dayoutbound/mailing.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace dx {

namespace t = dayoutbound::texts;

TPCP0220F::TPCP0220F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PCP0220F"));
    setWindowTitle(t::statusCaption);

    auto* bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("ToolBar1"));
    auto* barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(2, 2, 2, 2);
    btn_close = new QToolButton(bar);
    btn_close->setObjectName(QStringLiteral("btn_close"));
    btn_close->setText(QStringLiteral("    닫기    "));
    barLayout->addWidget(btn_close);
    barLayout->addStretch();
    connect(btn_close, &QToolButton::clicked, this, [this] { CloseScreen(this); });

    auto* panel = new QWidget(this);
    auto* g = new QGridLayout(panel);
    cmb_gub = new QComboBox(panel);
    cmb_gub->setObjectName(QStringLiteral("cmb_gub"));
    // The item data, not the caption or index, is what WorkKindChanged and btn_TextClick test: "1"
    // is the daily text, "2" the returns.
    cmb_gub->addItem(QStringLiteral("일일거래현황"), QStringLiteral("1"));
    cmb_gub->addItem(QStringLiteral("반품"), QStringLiteral("2"));
    lbl_date = new QLabel(panel);
    auto date = [panel](const char* name) {
        auto* d = new QDateEdit(panel);
        d->setObjectName(QString::fromLatin1(name));
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        return d;
    };
    dtm_fdate = date("dtm_fdate");
    lbl_tilde = new QLabel(QStringLiteral("~"), panel);
    dtm_tdate = date("dtm_tdate");
    edt_pub_name = new pattern::LookupField(panel);
    edt_pub_name->setObjectName(QStringLiteral("edt_pub_name"));
    edt_email = new QLineEdit(panel);
    edt_email->setObjectName(QStringLiteral("edt_email"));
    cmb_mail = new QComboBox(panel);
    cmb_mail->setObjectName(QStringLiteral("cmb_mail"));
    cmb_mail->addItem(QStringLiteral("아웃룩"), QStringLiteral("1"));
    cmb_mail->addItem(QStringLiteral("SMTP"), QStringLiteral("2"));
    cmb_mail->setCurrentIndex(1);
    ed_directory = new QLineEdit(panel);
    ed_directory->setObjectName(QStringLiteral("ed_directory"));
    // Read-only, so the user can change the folder only through btn_dir, and each folder picked
    // there is also remembered by ChooseFolder.
    ed_directory->setReadOnly(true);
    ed_directory->setMinimumWidth(360);
    btn_dir = new QPushButton(QStringLiteral("설정"), panel);
    btn_dir->setObjectName(QStringLiteral("btn_dir"));
    btn_Text = new QPushButton(QStringLiteral("Text 전송"), panel);
    btn_Text->setObjectName(QStringLiteral("btn_Text"));
    btn_Excel = new QPushButton(QStringLiteral("Excel 전송"), panel);
    btn_Excel->setObjectName(QStringLiteral("btn_Excel"));

    // The last widget of each grid line advances row, so after the buttons it names the first
    // empty line, which then takes the spare height.
    int row = 0;
    g->addWidget(new QLabel(QStringLiteral("작업구분"), panel), row, 0);
    g->addWidget(cmb_gub, row++, 1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(dtm_fdate);
    dates->addWidget(lbl_tilde);
    dates->addWidget(dtm_tdate);
    dates->addStretch();
    g->addWidget(lbl_date, row, 0);
    g->addLayout(dates, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("출판사"), panel), row, 0);
    g->addWidget(edt_pub_name, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("메일주소"), panel), row, 0);
    g->addWidget(edt_email, row++, 1);
    g->addWidget(new QLabel(QStringLiteral("메일구분"), panel), row, 0);
    g->addWidget(cmb_mail, row++, 1);
    auto* dir = new QHBoxLayout;
    dir->addWidget(ed_directory, 1);
    dir->addWidget(btn_dir);
    g->addWidget(new QLabel(QStringLiteral("파일저장위치"), panel), row, 0);
    g->addLayout(dir, row++, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btn_Text);
    buttons->addWidget(btn_Excel);
    buttons->addStretch();
    g->addLayout(buttons, row++, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(row, 1);

    // The hidden grid the returns workbook is written from.
    gr_main01 = new grid::Grid(this);
    gr_main01->setObjectName(QStringLiteral("gr_main01"));
    // The view shows this dataset's model, so opening m_data in OpenReturns is all it takes to
    // fill the grid for the export.
    m_data = pattern::PatternServices().newDataset();
    gr_main01->view()->setModel(m_data->model());
    QList<grid::GridColumn> cols;
    const QString whole = QStringLiteral(",0.;-,0.");
    // The first argument of each column is the field name it shows, so these names must match the
    // columns that ReturnsSql delivers.
    cols << grid::MakeColumn("R_CNT", QStringLiteral("NO"), 40, Qt::AlignRight)
         << grid::MakeColumn("RET_DATE", QStringLiteral("입력일자"), 80, Qt::AlignHCenter)
         << grid::MakeColumn("INV_DATE", QStringLiteral("반품일자"), 80, Qt::AlignHCenter)
         << grid::MakeColumn("OLD_CODE", QStringLiteral("서점코드"), 80)
         << grid::MakeColumn("DCUST_NAME", QStringLiteral("서점명/지역명"), 160)
         << grid::MakeColumn("CONVERT_CODE", QStringLiteral("도서코드"), 110)
         << grid::MakeColumn("BOOK_NAME", QStringLiteral("도서명"), 200)
         << grid::MakeColumn("PRICE", QStringLiteral("정가"), 70, Qt::AlignRight, whole)
         << grid::MakeColumn("QTY", QStringLiteral("수량"), 60, Qt::AlignRight, whole)
         << grid::MakeColumn("OUT_RATE", QStringLiteral("반품율"), 60, Qt::AlignRight, whole)
         << grid::MakeColumn("AMT", QStringLiteral("금액"), 90, Qt::AlignRight, whole);
    gr_main01->view()->setColumns(cols);
    gr_main01->setVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bar);
    layout->addWidget(panel, 1);
    layout->addWidget(gr_main01);

    edt_pub_name->setLookup([](const QString& typed) {
        pattern::FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE_V");
        r.caption = t::publisherLookup;
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME, EMAIL_ADDR FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               "   AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' ORDER BY PUB_NAME");
        // The order matters: the picked handler below reads the e-mail address as the third token
        // of the answer.
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME^EMAIL_ADDR");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        // The values are joined by "^" in the order of paramNames, and paramCount has to agree
        // with both lists.
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(Trim(typed));
        r.paramCount = 2;
        return r;
    });
    edt_pub_name->setResolvers(
        [](const QString& code) {
            mw::SqlRequest s(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :CODE"));
            s.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("CODE"), code);
            return pattern::PatternServices().getSqlValue(s);
        },
        [this](const QString& name) {
            // Names need not be unique, so the lowest code wins when several publishers of the
            // group share one.
            mw::SqlRequest s(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :NAME"
                                            " ORDER BY PUB_CODE LIMIT 1"));
            s.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("NAME"), name);
            const QString code = pattern::PatternServices().getSqlValue(s);
            // A name that matches no publisher also drops the address, so the mail field does not
            // keep that of the publisher chosen before.
            if (code.isEmpty()) edt_email->clear();
            return code;
        });
    connect(edt_pub_name, &pattern::LookupField::picked, this, [this] {
        edt_email->setText(GetToken(edt_pub_name->lastAnswer(), 3));
        dtm_fdate->setFocus();
    });
    // The signal fires only when the index really changes, which is why the constructor also calls
    // WorkKindChanged itself to set up the first state.
    connect(cmb_gub, &QComboBox::currentIndexChanged, this, [this] { WorkKindChanged(); });
    connect(btn_dir, &QPushButton::clicked, this, [this] {
        const QString folder = QFileDialog::getExistingDirectory(this, QStringLiteral("파일저장위치"), ed_directory->text());
        if (!folder.isEmpty()) ChooseFolder(folder);
    });
    connect(btn_Text, &QPushButton::clicked, this, [this] { Guarded([this] { btn_TextClick(); }); });
    connect(btn_Excel, &QPushButton::clicked, this, [this] { Guarded([this] { btn_ExcelClick(); }); });

    // The server's day.
    Guarded([&] {
        // Without DMF or a valid server date the two date fields keep the value they were created
        // with.
        const QDate today = DMF ? DMF->GetServerDate().date() : QDate();
        if (today.isValid()) {
            dtm_fdate->setDate(today);
            dtm_tdate->setDate(today);
        }
    });
    WorkKindChanged();
}

// Defaulted here and not in the header because m_data is a unique_ptr to a type the header only
// forward-declares, and deleting it needs the complete type.
TPCP0220F::~TPCP0220F() = default;

QString TPCP0220F::v_pub_code() const {
    return edt_pub_name->code();
}

// Each showing starts over with no publisher, no address and the daily text, and reads the folder
// from the ini file again. The dates and the mail route stay as they were.
void TPCP0220F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    edt_pub_name->setCodeAndText({}, {});
    // An empty publisher counts as checked here, so the field is not rechecked just because it was
    // reset; CommonChecks still refuses the empty code.
    edt_pub_name->setValidated(true);
    edt_email->clear();
    cmb_gub->setCurrentIndex(0);
    ed_directory->setText(IniReadString(QStringLiteral("SET"), QStringLiteral("PATH")));
    cmb_gub->setFocus();
}

// Fits the form to the kind of work: returns need a period and may go out as a workbook, the daily
// text needs one date. The to-date is only hidden and keeps its value for a switch back to
// returns.
void TPCP0220F::WorkKindChanged() {
    const bool returns = cmb_gub->currentData().toString() == u"2";
    lbl_date->setText(returns ? QStringLiteral("조회기간") : QStringLiteral("조회일자"));
    lbl_tilde->setVisible(returns);
    dtm_tdate->setVisible(returns);
    btn_Excel->setVisible(returns);
}

void TPCP0220F::ChooseFolder(const QString& folder) {
    // The path is shown with the platform's separators, and that same text is what gets saved and
    // read back by showEvent.
    ed_directory->setText(QDir::toNativeSeparators(folder));
    IniWriteString(QStringLiteral("SET"), QStringLiteral("PATH"), ed_directory->text());
}

// Both send handlers depend on this: after true there is a publisher code and a folder that is not
// blank. Whether the folder exists is left to the writing step.
bool TPCP0220F::CommonChecks() {
    // While the field still has the focus, its text may have been changed since the code was
    // resolved, so the code is worked out again before it is used.
    if (edt_pub_name->edit()->hasFocus() || !edt_pub_name->validated()) edt_pub_name->recheck();
    if (v_pub_code().trimmed().isEmpty()) {
        edt_email->clear();
        pattern::Inform(t::checkPublisher);
        return false;
    }
    if (ed_directory->text().trimmed().isEmpty()) {
        pattern::Inform(t::checkFolder);
        return false;
    }
    return true;
}

// Loads the returns of the period into the dataset behind the hidden grid. False means the user
// has already been told there are no rows, so the caller just leaves.
bool TPCP0220F::OpenReturns() {
    m_data->open(dayoutbound::ReturnsSql(v_pub_code(), dtm_fdate->date(), dtm_tdate->date(),
                                         dayoutbound::StatusSettingsFromApp()));
    if (m_data->recordCount() > 0) return true;
    pattern::Inform(t::noRows);
    return false;
}

void TPCP0220F::btn_TextClick() {
    if (!CommonChecks()) return;
    const QString folder = ed_directory->text().trimmed();
    const QString pubName = edt_pub_name->text().trimmed();
    const dayoutbound::StatusSettings settings = dayoutbound::StatusSettingsFromApp();
    QString path, subject, attachment;
    bool stop = false;
    {
        // The popup lives only in this block, so it is gone before the message or the mailing
        // below begins.
        const WorkingPopup working = pattern::ServicesWorking();
        // Wrapping the work in a lambda called on the spot lets the return for "no rows" leave
        // just this step; stop carries the outcome out to where the message is shown.
        [&] {
            QStringList lines;
            QString name;
            if (cmb_gub->currentData().toString() == u"1") {
                // The daily text is of the from-date alone.
                lines =
                    dayoutbound::DailyStatusLines(DMF->Request1, v_pub_code(), dtm_fdate->date(), settings);
                name = dayoutbound::DailyFileName(pubName, dtm_fdate->date());
                subject = t::dailySubject;
                attachment = QStringLiteral("일일출고현황");
            } else {
                int rows = 0;
                lines = dayoutbound::ReturnsTextLines(
                    DMF->Request1,
                    dayoutbound::ReturnsSql(v_pub_code(), dtm_fdate->date(), dtm_tdate->date(), settings),
                    &rows);
                // The row count decides, not the list of lines, because the returns text starts
                // with a caption line. No file is written in this case.
                if (rows == 0) {
                    stop = true;
                    return;
                }
                name = dayoutbound::ReturnsTextFileName(pubName, dtm_fdate->date(), dtm_tdate->date());
                subject = t::returnsTextSubject;
                attachment = QStringLiteral("반품현황");
            }
            const QString failure =
                dayoutbound::WriteTextFile(folder, name, dayoutbound::TextFileBytes(lines));
            // WriteTextFile answers with an empty text on success, so any text is the reason for a
            // failure. Throwing here skips both the m_lastFile update and the mailing.
            if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
            path = QDir(folder).filePath(name);
        }();
    }
    if (stop) {
        pattern::Inform(t::noRows);
        return;
    }
    // Set before mailing, so it names the written file even when the mail then fails.
    m_lastFile = path;
    Send(path, subject, attachment);
}

// Does not look at cmb_gub, since WorkKindChanged shows the button for returns only.
void TPCP0220F::btn_ExcelClick() {
    if (!CommonChecks()) return;
    if (!OpenReturns()) return;
    const QString folder = ed_directory->text().trimmed();
    // mkpath also succeeds when the folder already exists, so this throws only if it cannot be
    // made. The text route leaves this step to WriteTextFile.
    if (!QDir().mkpath(folder)) throw std::runtime_error(("폴더를 만들 수 없습니다: " + folder).toStdString());
    const QString path = GridToExcelFile(
        gr_main01->view(), QDir(folder).filePath(dayoutbound::ReturnsWorkbookFileName(
                               edt_pub_name->text().trimmed(), dtm_fdate->date(), dtm_tdate->date())));
    // An empty path means there is no workbook to mail; m_lastFile keeps its earlier value.
    if (path.isEmpty()) return;
    m_lastFile = path;
    Send(path, t::returnsBookSubject, t::returnsBookSubject);
}

// Item data "1" hands the file to the mail program, anything else mails it directly. Both calls
// return an empty text on success and otherwise the message to show.
void TPCP0220F::Send(const QString& path, const QString& subject, const QString& attachmentName) {
    Q_UNUSED(attachmentName);
    const QString to = edt_email->text().trimmed();
    if (cmb_mail->currentData().toString() == u"1") {
        const QString failure = dayoutbound::HandToMailClient(to, subject, subject, path);
        pattern::Inform(failure.isEmpty() ? t::handedToMailClient : failure);
        return;
    }
    // Declared outside the block so that the result outlives the popup, which closes before the
    // message appears.
    QString failure;
    {
        const WorkingPopup working = pattern::ServicesWorking();
        failure = dayoutbound::MailFile(to, subject, subject, path);
    }
    pattern::Inform(failure.isEmpty() ? t::sent : failure);
}

DX_REGISTER_SCREEN(TPCP0220F)

} // namespace dx
