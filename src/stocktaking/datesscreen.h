#pragma once
// "재고실사일관리": each publisher of the business group with its stock-taking date and whether the
// date is open for counting ("Y"), both edited in the grid and written at once.
#include "bases/pattern/listscreen.h"
#include "stocktaking/stocktaking.h"

class QLineEdit;

namespace dx {

class TPEP0010F : public pattern::TListScreen {
    Q_OBJECT
public:
    explicit TPEP0010F(QWidget* parent = nullptr);

    QLineEdit* edt_cust_name; // "출판사명"
    // The common codes of STATUS, in their order: code and name.
    const std::vector<stocktaking::Choice>& statuses() const { return m_statuses; }

    // A typed date or a chosen status of a row, written as the grid writes it.
    bool WriteCell(int row, const QString& field, const QVariant& value);

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;

private:
    bool writeRow(int row, const QString& date, const QString& status);
    std::vector<stocktaking::Choice> m_statuses;
};

} // namespace dx
