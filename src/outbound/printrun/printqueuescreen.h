#pragma once
// The statement print queue: the slips of the user's latest print run, with the statement-printed
// flag set or cleared for the ticked rows.
#include "bases/pattern/listscreen.h"

class QAction;

namespace dx {

class TPBP0210F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPBP0210F(QWidget* parent = nullptr);

    QAction* mi_set;       // "명세서 처리"
    QAction* mi_clear;     // "명세서 취소"
    QAction* mi_all;       // "전체선택"
    QAction* mi_none;      // "전체선택 취소"

    void SetFlag(const QString& flag);
    void TickAll(bool on);
    void ToggleTick(int row);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QStringList KeyFields() const override;
    void FormShowMember() override;
};

// Shows the sums of quantity and amount under their columns and the count under the first one.
void ShowQueueFooters(grid::GridView* view, const QString& countField);

} // namespace dx
