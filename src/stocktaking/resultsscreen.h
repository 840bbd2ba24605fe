#pragma once
// Stock-taking results: for a publisher and a stock-taking date, every book and price with the
// system quantity, the counted quantity and their difference, the counted copies spread over the
// locations where they were found (as many column pairs as the longest list needs), the recording
// of the system stock ("전산재고") and the adjustment on a chosen date ("재고조정"). One class for
// both grades: TPEP0030F good stock, TPEP0050F returned stock; TPEP0031F asks the adjustment date.
#include "bases/pattern/listscreen.h"
#include "stocktaking/stocktaking.h"

#include <QDialog>
#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QPushButton;
class QSpinBox;

namespace dx {

class TPEP0031F : public QDialog {
    Q_OBJECT
public:
    // ShareKey in: the stock-taking date "YYYYMMDD"; on OK ShareKey holds the adjustment date.
    explicit TPEP0031F(QWidget* owner);
    QDateEdit* dtm_date;
    QPushButton* btn_post;
    QPushButton* btn_canc;
    int prg_run();
    void btn_postClick();

private:
    QString m_silsaDate;
};

class TResultsScreen : public pattern::TListScreen {
    Q_OBJECT
public:
    TResultsScreen(stocktaking::Grade grade, QWidget* parent);

    QComboBox* cmb_trx_date;
    QComboBox* cmb_loc; // "부수" = "1", "위치번호" = "2"
    QSpinBox* edt_qty;  // 차이부수
    QCheckBox* chk_qty; // "차이부수 적용"
    QToolButton* btn_stqty;
    QToolButton* btn_ctrl;

    int chk_record() const { return m_pairs; }
    void LoadSessionDates();
    void btn_stqtyClick();
    void btn_ctrlClick();

    // The adjustment date dialog: the stock-taking date in, the chosen date out (empty: cancelled).
    std::function<QString(QWidget* owner, const QString& silsaDate)> askAdjustDate;

protected:
    void BuildSearch(mw::SqlRequest& sql) override;
    bool BeforeSearch() override;
    QList<pattern::ListColumn> Columns() const override;
    QWidget* FirstCriterion() const override;
    void FormShowMember() override;
    void UpdateButtonsMember() override;
    bool MemberKeyDown(QKeyEvent* event) override;

private:
    bool checkChoice();
    void BuildLocationColumns();

    stocktaking::Grade m_grade;
    int m_pairs = 0;
    bool m_rebuild = false;
};

class TPEP0030F : public TResultsScreen {
    Q_OBJECT
public:
    explicit TPEP0030F(QWidget* parent = nullptr) : TResultsScreen(stocktaking::Grade::Good, parent) {}
};

class TPEP0050F : public TResultsScreen {
    Q_OBJECT
public:
    explicit TPEP0050F(QWidget* parent = nullptr) : TResultsScreen(stocktaking::Grade::Returned, parent) {}
};

} // namespace dx
