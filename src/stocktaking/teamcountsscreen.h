#pragma once
// Counts by team: for an open date, a publisher and a cross group (or a normal team), each
// location, book and price with the copies the group's first ID counted beside those of its
// second ID, optionally only where they differ; F5 or a double-click opens the count edit dialog,
// and the list prints as a count sheet. One class for both grades: TPEP0020F good stock,
// TPEP0040F returned stock.
#include "bases/pattern/listscreen.h"
#include "reports/teamcountsheet.h"
#include "stocktaking/stocktaking.h"

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace dx {

class TTeamCountsScreen : public pattern::TListScreen {
    Q_OBJECT
public:
    TTeamCountsScreen(stocktaking::Grade grade, QWidget* parent);

    QComboBox* cmb_trx_date;
    QComboBox* cmb_pub_name;
    QComboBox* cmb_cross; // "크로스조" = "Y", "일반조" = "N"
    QComboBox* cmb_user;  // item data: "ID1^ID2" kept whole
    QCheckBox* chk_sub;   // "차이나는 도서만조회"
    QCheckBox* chk_qty;   // "부수미출력"
    QToolButton* btn_preview;

    QString v_id1() const { return m_id1; }
    QString v_id2() const { return m_id2; }

    void FillPublishers();
    void FillTeams();
    void EditCounts();
    void PrintTeamCounts(const QString& mode);
    // The sheet's rows: the grid's, in the order and with the filters it shows them in.
    std::vector<TeamSheetRow> SheetRows();
    void btn_printClick() override { PrintTeamCounts(QStringLiteral("P")); }

    // The edit dialog, run on the hand-over key in ShareKey (tests replace it).
    std::function<void(QWidget* owner)> runEditDialog;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    bool BeforeSearch() override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    bool MemberKeyDown(QKeyEvent* event) override;
    void UpdateButtonsMember() override;
    void FormShowMember() override;

private:
    stocktaking::Grade m_grade;
    QString m_id1, m_id2;
};

class TPEP0020F : public TTeamCountsScreen {
    Q_OBJECT
public:
    explicit TPEP0020F(QWidget* parent = nullptr) : TTeamCountsScreen(stocktaking::Grade::Good, parent) {}
};

class TPEP0040F : public TTeamCountsScreen {
    Q_OBJECT
public:
    explicit TPEP0040F(QWidget* parent = nullptr) : TTeamCountsScreen(stocktaking::Grade::Returned, parent) {}
};

} // namespace dx
