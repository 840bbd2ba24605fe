#pragma once
// The multi-pick lookup: the user ticks rows or types quantities (and rates) in the rows of a
// query, which stay in the data module's qr_multi for the caller to walk; a job code chooses the
// checks made when the user confirms.
#include "dialogs/lookupshared.h"
#include "platform/middleware/query.h"

#include <QDialog>

class QAction;
class QLabel;
class QMenu;
class QStatusBar;
class QToolBar;

namespace dx {

namespace grid {
class Grid;
class GridView;
} // namespace grid

// True after a confirmation that passed the job's checks or a single row taken silently; false
// after a cancel or a query without rows.
inline bool MultiPicked = false;

struct MultiDecision {
    bool showDialog = false;
    bool noRowsMessage = false;
    bool takeSilently = false;
};
MultiDecision DecideMulti(int rows, const QString& alwaysShow);

// The outcome of a job's checks: the first refusal's message and the dataset row to focus (-1:
// none named).
struct MultiCheck {
    bool passed = true;
    QString message;
    int focusRow = -1;
};
// Runs the checks of job over the rows (the cursor does not move). selQtyTotal is the SEL_QTY
// footer total as shown, group separators and all; empty counts as "0". A column a check names
// that the rows lack raises the dataset's error.
MultiCheck CheckMultiJob(const QString& job, mw::Dataset& rows, const QString& selQtyTotal);

// The result code: "X" when nothing was picked; otherwise by selKind ("CHK"/"QTY") and
// alwaysShow, "1", "2" or empty. The cursor ends where the walk left it.
QString MultiResult(mw::Dataset& rows, const QString& selKind, const QString& alwaysShow, bool picked);

class TfmDataMulti : public QDialog {
    Q_OBJECT
public:
    explicit TfmDataMulti(QWidget* owner = nullptr);
    ~TfmDataMulti() override;

    QString x_JOB;
    QString v_sel_qty;       // the SEL_QTY footer total as the footer shows it
    bool footer_chk = false; // keep v_sel_qty up to date

    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[3] = {}; // row count, layout name, the hint
    grid::Grid* gr_main01 = nullptr;
    grid::GridView* gr_main01view = nullptr;
    mw::Query dbColumn;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QAction* N2 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* btn_post = nullptr;
    QAction* btn_canc = nullptr;

    // The tick-all menu belongs to the check-box kind only.
    void AttachPopupMenu();
    void Get_Column_multi(const QString& aID);
    bool Data_Open_multi(const QString& aSQL, const LookupParams& params);

    void btn_postClick();
    void btn_cancClick();
    void N1Click();
    void N2Click();
    void gr_main01viewDataControllerSummaryAfterSummary();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAllTicks(const QString& value);
    void postEditor();
    bool m_menuAttached = false;
};

// The dialog while ShowMultiDialog runs, else null.
inline TfmDataMulti* fmDataMulti = nullptr;

// The rows stay in DMF->qr_multi whatever the outcome; ShareKey is never touched. Query errors
// reach the caller.
QString ShowMultiDialog(const QString& fcId, const QString& sql, const QString& caption,
                        const QString& selKind, const QString& alwaysShow, const QString& job,
                        const LookupParams& params);
QString ShowMultiDialog(const QString& fcId, const QString& sql, const QString& caption,
                        const QString& selKind, const QString& alwaysShow, const QString& job,
                        const QString& paramNames, const QString& paramValues, int paramCount);

} // namespace dx
