#pragma once
#include <QFrame>
#include <QLineEdit>
#include <QPointer>
#include <QToolButton>

class QLabel;
class QTableWidget;

namespace dx {

// True when characters 1-4, 5-6 and 7-8 of text, read as whole numbers, form a calendar date
// (year, month, day). A month "YYYYMM" is tested as text + "01".
bool IsDateText(const QString& text);

class TCalendarMonth;
class Tcal;

// The drop button at the right end of the month edit; opens the month pop-up.
class TSpeedButton1 : public QToolButton {
    Q_OBJECT
public:
    explicit TSpeedButton1(TCalendarMonth* edit);

    QPointer<Tcal> FForm; // the open pop-up, if any

private:
    void openPopup();
    TCalendarMonth* FEdit;
};

// Year-month edit: the user sees and types "YYYY-MM"; text() and setText() use "YYYYMM".
class TCalendarMonth : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QString text READ text WRITE setText USER true)
public:
    explicit TCalendarMonth(QWidget* parent = nullptr);

    // Hide the line edit's own text(), which would include the "-" of the mask.
    QString text() const;
    void setText(const QString& yyyymm);

    QSize sizeHint() const override;

    TSpeedButton1* FButtons = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetEditRect();
    // Keeps a valid month (with a two-digit month), anything else becomes the current month.
    void NormalizeMonth();
};

// The month pop-up: the year in a header with previous/next buttons and the months in a 3 x 4 grid.
// A double-click on a month writes it into return_cale; any click outside closes it unchanged.
class Tcal : public QFrame {
    Q_OBJECT
public:
    static constexpr int MinYear = 1900;
    static constexpr int MaxYear = 2500;

    explicit Tcal(QWidget* owner);

    int Year_ = 0;
    int Month_ = 1;
    QPointer<TCalendarMonth> return_cale;

    QLabel* Year_level = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton2 = nullptr;
    QTableWidget* StringGrid1 = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showYear(int year);
    void pickAt(const QPoint& viewportPos);

    QPoint FMouseDown;
};

} // namespace dx
