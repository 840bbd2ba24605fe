/*
 * Holds the frame of the wizard: it creates the toolbar, the stacked pages and the publisher
 * lookup, and switches between the pages. The constructor builds the whole widget tree, while
 * start values that need the server wait for the first showEvent. That event also starts a timer
 * which looks for the manual a limited number of times. Keys pressed in the candidate grid and the
 * title box of P03 pass through eventFilter, which calls the same methods as the buttons.
 */
#include "outbound/intake/intakescreen.h"

#include "bases/docscreen/doclogic.h"
#include "bases/docscreen/docscreen.h"
#include "bases/pattern/lookupfield.h"
#include "bases/pattern/manuallink.h"
#include "bases/pattern/patternservices.h"
#include "core/caretlist.h"
#include "core/common.h"
#include "core/dbhelpers.h"
#include "core/dmf.h"
#include "core/keyvalues.h"
#include "core/guard.h"
#include "core/helpers.h"
#include "core/popups.h"
#include "core/registry.h"
#include "core/screenrights.h"
#include "core/session.h"
#include "outbound/intake/intakewizard.h"
#include "outbound/intake/intakewizardgrids.h"
#include "outbound/intake/orderermatchdialog.h"
#include "outbound/intake/orderfiledialog.h"
#include "platform/grid/grid.h"
#include "platform/grid/gridview.h"
#include "platform/middleware/datasetmodel.h"
#include "platform/middleware/storedproc.h"
#include "platform/modelroles.h"

#include <QAbstractProxyModel>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace dx {

namespace t = orders::texts;
using pattern::LookupField;
using mw::SqlRequest;
using namespace orders::wizard;

// ---- construction --------------------------------------------------------------------------------

TPBP0060F::TPBP0060F(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PBP0060F"));
    // Closing the screen destroys it, so each opening starts with a new object and an m_shown of
    // false.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(t::wizardCaption);
    // The four datasets share one connection, the one DMF owns; without DMF they are left
    // unconnected.
    for (mw::Query* q : {&qr_main01, &qr_main02, &qr_main03, &qr_main04})
        if (DMF) q->setConnection(&DMF->Request1);

    ToolBar1 = new QWidget(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    auto* bar = new QHBoxLayout(ToolBar1);
    bar->setContentsMargins(2, 2, 2, 2);
    btn_open = WizardButton(ToolBar1, "btn_open", QStringLiteral("열기"), 0);
    btn_close = WizardButton(ToolBar1, "btn_close", QStringLiteral("  닫기  "), 0);
    bar->addWidget(btn_open);
    bar->addWidget(btn_close);
    bar->addStretch();

    // The stack must exist before the page builders run, because they take NB as the parent of
    // their pages. The pages in turn create the grids that the viewNN() accessors reach through.
    NB = new QStackedWidget(this);
    NB->setObjectName(QStringLiteral("NB"));
    NB->addWidget(P01 = buildOrdersPage());
    NB->addWidget(P02 = buildOrderPage());
    NB->addWidget(P03 = buildMatchPage());
    NB->addWidget(P04 = buildSlipPage());
    P01->setObjectName(QStringLiteral("P01"));
    P02->setObjectName(QStringLiteral("P02"));
    P03->setObjectName(QStringLiteral("P03"));
    P04->setObjectName(QStringLiteral("P04"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar1);
    layout->addWidget(NB, 1);

    Timer2 = new QTimer(this);
    // One tick a second; the timer is started by the first showEvent, not here.
    Timer2->setInterval(1000);
    connect(Timer2, &QTimer::timeout, this, Guard([this] { Timer2Timer(); }));
    connect(btn_open, &QToolButton::clicked, this, Guard([this] {
                // Opening works on P01 only. On the later pages the current row of qr_main01 is
                // the order in progress, and reading the list again would take it away from under
                // them.
                if (NB->currentWidget() == P01) btn_openClick();
            }));
    connect(btn_close, &QToolButton::clicked, this, [this] { close(); });
    // Has to follow buildOrdersPage, which creates edt_pub_name.
    wireLookup();
}

void TPBP0060F::wireLookup() {
    edt_pub_name->setLookup([](const QString& typed) {
        pattern::FindRequest r;
        r.fcId = QStringLiteral("PUB_CODE");
        // The typed text may stand anywhere in the name: typing book searches for %book%. Only
        // publishers with DIST_YN N and USE_YN Y are offered.
        r.sql = QStringLiteral("SELECT PUB_CODE, PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE"
                               " AND PUB_NAME LIKE concat('%', :PUB_NAME, '%') AND DIST_YN = 'N' AND USE_YN = 'Y'");
        r.returnFields = QStringLiteral("PUB_CODE^PUB_NAME");
        r.caption = QStringLiteral("출판사조회");
        r.mode = QStringLiteral("S");
        r.paramNames = QStringLiteral("GRP_CODE^PUB_NAME");
        // Names and values are parallel caret lists, so their order must agree and paramCount must
        // match their length. The typed part goes through LikeEscape because it ends up inside a
        // LIKE pattern.
        r.paramValues = LoginGrpCode + u'^' + LikeEscape(typed);
        r.paramCount = 2;
        return r;
    });
    // Two exact lookups within the login's group, the first from code to name and the second from
    // name to code. Unlike the search above they do not test DIST_YN or USE_YN.
    edt_pub_name->setResolvers(
        [](const QString& code) {
            SqlRequest q(QStringLiteral("SELECT PUB_NAME FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_CODE = :PUB_CODE"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_CODE"), code);
            return docbase::Value(q);
        },
        [](const QString& name) {
            SqlRequest q(QStringLiteral("SELECT PUB_CODE FROM DX_PUB_MST WHERE GRP_CODE = :GRP_CODE AND PUB_NAME = :PUB_NAME"));
            q.bind(QStringLiteral("GRP_CODE"), LoginGrpCode).bind(QStringLiteral("PUB_NAME"), name);
            return docbase::Value(q);
        });
    // Picking a publisher opens its orders at once, without a press of btn_open.
    connect(edt_pub_name, &LookupField::picked, this, Guard([this] { btn_openClick(); }));
}

grid::GridView* TPBP0060F::view01() const {
    return gr_main01->view();
}
grid::GridView* TPBP0060F::view02() const {
    return gr_main02->view();
}
grid::GridView* TPBP0060F::view03() const {
    return gr_main03->view();
}
grid::GridView* TPBP0060F::view04() const {
    return gr_Main04->view();
}

QString TPBP0060F::v_pub_code() const {
    return edt_pub_name->code();
}

bool TPBP0060F::allowed(QToolButton* b) const {
    // A missing right is marked by a special tag on the button. Code that enables a button again
    // has to ask here first, or it would override that mark.
    return ComponentTag(b) != kMissingRightTag;
}

void TPBP0060F::showPage(QWidget* page) {
    NB->setCurrentWidget(page);
}

// ---- showing -------------------------------------------------------------------------------------

void TPBP0060F::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Show events come again whenever the window is hidden and shown; running the setup twice
    // would throw away the user's dates and page.
    if (m_shown) return;
    m_shown = true;
    Guarded([this] {
        if (DMF) {
            // Both dates come from the server's clock, not the workstation's. On the 15th the
            // order date starts at the 14th and the sale date at the 15th.
            const QDate today = DMF->GetServerDate().date();
            dtm_fdate->setDate(today.addDays(-1));
            dtm_sale_date->setDate(today);
            // The combos of P04 are filled here, long before that page is used, because
            // ShowSlipLines selects their entries by code.
            FillLookupImageComboAll({}, QStringLiteral("OUT_TYPE"), cmb_out_type);
            FillLookupImageComboAll({}, QStringLiteral("SAL_TYPE"), cmb_sal_type);
            FillLookupImageComboAll({}, QStringLiteral("SEL_TYPE"), cmb_sel_type);
        }
        const bool staff = LoginDistYn == u"Y";
        // With LoginDistYn Y the user chooses the publisher; any other login is fixed to its own.
        // The enabled state set below is also what recheckPublisher goes by.
        if (staff)
            edt_pub_name->setCodeAndText({}, {});
        else
            edt_pub_name->setCodeAndText(LoginPubCode, LoginPubName);
        edt_pub_name->setEnabled(staff);
        showPage(P01);
        link_cnt = 0;
        Timer2->start();
    });
}

void TPBP0060F::Timer2Timer() {
    // The label's tooltip serves as the menu tag to search by. While it is blank the timer keeps
    // running and the next tick looks again.
    const QString menuTag = Trim(LinkLabel1->toolTip());
    if (!menuTag.isEmpty()) {
        // One search is enough: once a tag is there the timer stops, whether or not a manual is
        // found.
        Timer2->stop();
        const QString file = pattern::FindManual(menuTag);
        if (!file.isEmpty()) {
            m_manualFile = file;
            // The path is escaped because a quote or ampersand in it would break the markup. Both
            // values go in through one arg call, so a percent sign followed by a digit inside the
            // path is not taken for a placeholder.
            LinkLabel1->setText(QStringLiteral("<a href=\"%1\">%2</a>").arg(file.toHtmlEscaped(), QStringLiteral("사용설명서")));
            LinkLabel1->setVisible(true);
        }
    }
    // Gives up on the tenth tick, about ten seconds after the screen was first shown.
    if (++link_cnt >= 10) Timer2->stop();
}

bool TPBP0060F::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == view03() && (key == Qt::Key_F7 || key == Qt::Key_F8)) {
            QToolButton* b = key == Qt::Key_F7 ? btn_sel : btn_none;
            // The shortcut respects the state of its button. The key is consumed even when the
            // button is disabled, so the grid does not act on it.
            if (b->isEnabled()) Guarded([this, key] { key == Qt::Key_F7 ? btn_selClick() : btn_noneClick(); });
            return true;
        }
        // With a blank title Enter is not consumed and goes on to the line edit, so no message
        // appears.
        if (watched == edt_bookname && (key == Qt::Key_Return || key == Qt::Key_Enter) &&
            !Trim(edt_bookname->text()).isEmpty()) {
            Guarded([this] { TitleSearch(); });
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

DX_REGISTER_SCREEN(TPBP0060F)

} // namespace dx
