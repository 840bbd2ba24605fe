#pragma once
// The single-pick lookup: every screen lets the user pick one row of a query through
// ShowFindDialog, with the columns the layout of FIND_COLUMN defines, and gets the chosen row's
// requested columns back as one caret list.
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

// True when the last single pick took a row.
inline bool FindPicked = false;

// What the single pick does after its query, by row count, mode and caption.
struct FindDecision {
    bool showDialog = false;
    bool noRowsMessage = false; // the "nothing found" box
    bool takeSilently = false;  // the one row is the answer, nothing is shown
    bool playSound = false;     // "choose one" before the dialog
};
FindDecision DecideFind(int rows, const QString& mode, const QString& caption);

// The names of the parameters that feed a LIKE pattern of the SQL text (upper case, each once).
QStringList LikeFilterParams(const QString& sql);

// The book layout refuses a query whose LIKE filter would match everything: a pattern parameter
// that is missing, empty or made only of the wildcards % and _ (after trimming). Bound values
// stand where the text once carried '%%'.
bool FindFilterRefused(const QString& fcId, const QString& sql, const LookupParams& params);

// The requested fields of the dataset's current row as text, joined by "^" (no trailing "^").
// A field the dataset lacks raises its error.
QString FindAnswer(mw::Dataset& rows, const QString& returnFields);

class TfmDataFind : public QDialog {
    Q_OBJECT
public:
    explicit TfmDataFind(QWidget* owner = nullptr);
    ~TfmDataFind() override;

    QStatusBar* StatusBar = nullptr;
    QLabel* StatusPanels[3] = {}; // row count, layout name, empty
    grid::Grid* gr_main01 = nullptr;
    grid::GridView* gr_main01view = nullptr;
    mw::Query dbFind;
    mw::Query dbColumn;
    QMenu* PopupMenu1 = nullptr;
    QAction* N1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QAction* btn_post = nullptr;
    QAction* btn_canc = nullptr;

    // Builds the grid's columns from layout aID and sizes the dialog to them.
    void Get_Column(const QString& aID);
    // Opens the caller's query with its parameters, shows the row count; true with rows.
    bool Data_Open(const QString& aSQL, const LookupParams& params);

    void btn_postClick();
    void btn_cancClick();
    void N1Click();

public slots:
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The dialog while ShowFindDialog runs, else null.
inline TfmDataFind* fmDataFind = nullptr;

// mode "Y" always shows the rows; "S" takes a single row silently and says when nothing was
// found; anything else takes a single row silently and says nothing. The answer is empty when
// nothing was taken; only a cancel sets ShareKey to "ESC". Query errors reach the caller.
QString ShowFindDialog(const QString& fcId, const QString& sql, const QString& returnFields,
                       const QString& caption, const QString& mode, const LookupParams& params);
// The same with the parameters as two caret lists, of which the first paramCount fields bind.
QString ShowFindDialog(const QString& fcId, const QString& sql, const QString& returnFields,
                       const QString& caption, const QString& mode, const QString& paramNames,
                       const QString& paramValues, int paramCount);

} // namespace dx
