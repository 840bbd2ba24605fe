#pragma once
#include <QDialog>
#include <QString>

class QPushButton;
class QTextEdit;

namespace dx {

// Pocket calculator for working out a quantity. Show it with exec(); on Accepted, Calc_qty holds
// the result of the last "=" as text, or "0" when no result was on the display.
class TBCALCF : public QDialog {
    Q_OBJECT
public:
    explicit TBCALCF(QWidget* parent = nullptr);

    QString Calc_qty = QStringLiteral("0");

    // The memo wraps the expression into lines of this many characters.
    static constexpr int DisplayColumns = 19;

    QTextEdit* Memo = nullptr;
    QPushButton* BtnKeyPadEnetr = nullptr;
    QPushButton* btn_cancel = nullptr;
    QPushButton* btn_conf = nullptr;

    void SetDisplayText(const QString& text);
    QString GetDisplayText() const;

    void BtnKeyPadEnetrClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void keyPadClick(int tag);
    void confirm();
    bool holdsResult() const;
    void selectRange(int from, int length);
    void rewrap();

    bool FRewrapping = false;
};

} // namespace dx
