#pragma once
// The non-recyclable stock screen: disposal-planned documents on the document base, entered
// against the copies still available for disposal, confirmed from the list or with F10, and
// registered for disposal on a date, several confirmed documents of one publisher at a time.
#include "disposal/plannedscreen.h"

namespace dx {

class TPBP0200F : public disposal::TPlannedDocScreen {
    Q_OBJECT
public:
    explicit TPBP0200F(QWidget* parent = nullptr);

    QToolButton* btn_pyegi;
    QAction *act_select_all, *act_select_none;

    // 폐기등록: the ticked documents of one publisher to DX_PYEGI_SEND_MOVE on a chosen date.
    void btn_pyegiClick();
    void SelectAll(bool tick);

protected:
    QList<grid::GridColumn> HeaderColumns() const override;
    QList<grid::GridColumn> LineColumns() const override;
    std::unique_ptr<docbase::THeaderDialog> CreateHeaderDialog() override;
    bool AcceptFoundBook(const docbase::FoundBook& book) override;
    bool LineEntryAllowed() override;
    void SetMemberButtons() override;
    bool HeaderTickAllowed() override;
};

} // namespace dx
