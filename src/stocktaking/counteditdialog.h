#pragma once
// "재고실사수정": every entry of one book on one date by the two IDs of a cross group, one grid
// above the other. A location or quantity is corrected in place; "선택 A조 복사" copies the upper
// grid's current entry to the second ID, "선택 B조 복사" the lower grid's to the first. One class
// for both grades: TPEP0021F good stock, TPEP0041F returned stock.
#include "stocktaking/stocktaking.h"

#include <QDialog>
#include <memory>

class QPushButton;

namespace dx {

namespace grid {
class GridView;
}
namespace mw {
class Query;
class DatasetModel;
} // namespace mw
namespace stocktaking {
class CellWriterModel;
}

class TCountEditDialog : public QDialog {
    Q_OBJECT
public:
    TCountEditDialog(stocktaking::Grade grade, QWidget* owner);
    ~TCountEditDialog() override;

    QPushButton* btn_copy; // "선택 A조 복사"
    QPushButton* Button1;  // "선택 B조 복사"
    grid::GridView* gr_main01dbtableview1;
    grid::GridView* gr_main02dbtableview1;

    // ShareKey: date ^ first ID ^ second ID ^ publisher ^ book. Loads both grids and shows the
    // dialog modally.
    int prg_run();
    void act_qury10();
    void btn_copyClick();
    void Button1Click();
    mw::Query& qr_main01() const { return *m_upper; }
    mw::Query& qr_main02() const { return *m_lower; }

private:
    grid::GridView* buildGrid(QWidget* panel, const char* name, mw::Query* rows,
                              stocktaking::CellWriterModel** model);
    bool writeCell(mw::Query& rows, int row, const QString& field, const QVariant& value);
    void copy(mw::Query& rows, grid::GridView* view, const QString& target);

    stocktaking::Grade m_grade;
    QString x_date, x_user1, x_user2, x_pub_code, x_good_code;
    QString v_User1, v_User2;
    std::unique_ptr<mw::Query> m_upper, m_lower;
    stocktaking::CellWriterModel* m_upperModel = nullptr;
    stocktaking::CellWriterModel* m_lowerModel = nullptr;
};

class TPEP0021F : public TCountEditDialog {
    Q_OBJECT
public:
    explicit TPEP0021F(QWidget* owner) : TCountEditDialog(stocktaking::Grade::Good, owner) {}
};

class TPEP0041F : public TCountEditDialog {
    Q_OBJECT
public:
    explicit TPEP0041F(QWidget* owner) : TCountEditDialog(stocktaking::Grade::Returned, owner) {}
};

} // namespace dx
